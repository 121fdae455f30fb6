/*
 * Works out an absolute data path from the command line, the environment or the password database,
 * and keeps one folder for the whole process in a function-local static. Resolve creates the
 * folder but does not store it, so the result has to go through Set before Get returns it.
 */
#include "engine/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

std::filesystem::path& Current() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a bare service environment): ask the password database.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit; 16384 bytes are used then.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry yields 0 with found left null, so both are tested. pw_dir points
    // into buf and is copied into the returned path before buf dies.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& cli,
                                          std::string_view appName) {
    std::filesystem::path folder;
    if (cli && !cli->empty()) {
        folder = *cli;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
               xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        // Relative values are invalid by the XDG rules and ignored.
        folder = std::filesystem::path(xdg) / appName;
    } else if (auto home = HomeFolder(); !home.empty()) {
        folder = home / ".local" / "share" / appName;
    } else {
        folder = std::filesystem::path(appName);
        Debug::LogWarning(Cat("DataFolder: no home folder, using ", folder.string()));
    }

    std::error_code ec;
    // With working directory /work, "saves" becomes /work/saves, so a later chdir cannot move it.
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (!ec) folder = absolute;
    std::filesystem::create_directories(folder, ec);
    if (ec) Debug::LogError(Cat("DataFolder: cannot create ", folder.string(), " (", ec.message(), ")"));
    return folder;
}

void DataFolder::Set(const std::filesystem::path& folder) {
    Current() = folder;
}

const std::filesystem::path& DataFolder::Get() {
    return Current();
}

}  // namespace engine
