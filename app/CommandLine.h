#pragma once
// Pieces of the command line shared by the app and its storm command: range checks
// with readable messages, toy ids in any letter case, where config/ is found, and the
// check that a data folder can be used before anything is stored there.
#include <filesystem>
#include <string>

namespace CLI {
class Validator;
}

namespace app {

// A number from `low` to `high`; `lowOpen`: more than `low` (seconds of a storm).
// Messages name the bounds as written ("from 0 to 86400"), never a type's limit.
CLI::Validator Between(double low, double high, bool lowOpen = false);

// The registered toy id matching `id` in any letter case; empty when none does.
std::string CatalogueId(const std::string& id);

// config/<name>: beside the binary, then in the install tree (../share/toybox/config,
// then the configured install prefix), then in the source tree the binary was built
// from. The first that exists; else the last candidate (its load reports the miss).
std::filesystem::path ConfigFile(const std::string& name);

// Makes the folder if needed and checks a file can be written in it (the check's file
// is removed). False with the reason when it can't be used.
bool UsableDataFolder(const std::filesystem::path& folder, std::string& why);

// A fresh folder under the system's temporary folder ("toybox-<what>-XXXXXX"); empty on failure.
std::filesystem::path MakeTemporaryFolder(const std::string& what);

}  // namespace app
