// The preference store's file: any bytes in "prefs.json" open to a store, or to an empty
// store with the file kept aside; a store it opens is written back to a file that opens
// again to the same store.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

constexpr const char* kProbe = "fuzz.probe";

std::string Contents(const fs::path& file) {
    std::string text;
    FUZZ_CHECK(engine::Files::ReadAllText(file, text), "cannot read " + file.string());
    return text;
}

// Changes the store so that closing it writes the whole store.
void Touch() {
    PlayerPrefs::DeleteKey(kProbe);
    PlayerPrefs::SetString(kProbe, "written back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = fuzz::Folder() / PlayerPrefs::kFileName;
    const fs::path bad = fs::path(file) += ".bad";
    fs::remove(bad);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    engine::LogCapture log;
    PlayerPrefs::Open(file);
    const bool accepted = fs::exists(file);
    FUZZ_CHECK(accepted != fs::exists(bad), "the file must be either kept or set aside");
    const int errors = log.CountLevel(engine::LogLevel::Error);
    if (!accepted) {
        FUZZ_CHECK(errors == 1, "a refused file is logged once");
        FUZZ_CHECK(!PlayerPrefs::HasKey(kProbe), "a refused file leaves values behind");
        PlayerPrefs::Close();
        return 0;
    }
    FUZZ_CHECK(errors == 0, "an accepted file logged an error");

    Touch();
    PlayerPrefs::Close();
    const std::string written = Contents(file);
    PlayerPrefs::Open(file);
    FUZZ_CHECK(!fs::exists(bad) && log.CountLevel(engine::LogLevel::Error) == 0,
               "a written store does not open: " + written);
    FUZZ_CHECK(PlayerPrefs::GetString(kProbe) == "written back", "a written value is lost");
    Touch();
    PlayerPrefs::Close();
    FUZZ_CHECK(Contents(file) == written, "a store reads back different from what was written");
    return 0;
}
