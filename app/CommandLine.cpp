/*
 * Turns command-line text into checked values and finds or makes the folders a run works with. The
 * functions keep no state and don't depend on one another. Their filesystem calls take an
 * error_code, so a failure comes back as an empty path, a reason or the next candidate rather than
 * as an exception.
 */
#include "app/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/Format.h"
#include "game/toys/ToyRegistry.h"

namespace fs = std::filesystem;

namespace app {

namespace {

// Whole numbers in full (100000, not 1e+05).
std::string Number(double v) {
    // The 1e15 limit keeps the cast to long long in range and exact. Infinity equals its own
    // floor, so it is this limit that sends it on to Text.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return engine::Text(v);
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold, so each byte goes
    // through unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

CLI::Validator Between(double low, double high, bool lowOpen) {
    const std::string range = lowOpen ? "more than " + Number(low) + " and at most " + Number(high)
                                      : "from " + Number(low) + " to " + Number(high);
    return CLI::Validator(
        [=](std::string& input) -> std::string {
            double v = 0;
            // NaN would slip through the range test below, since every comparison with it is
            // false. With low 0, high 86400 and lowOpen, "0" gets past this line and is refused as
            // "must be more than 0 and at most 86400 (got 0)".
            if (!CLI::detail::lexical_cast(input, v) || !std::isfinite(v)) return "must be a number " + range;
            if (v < low || v > high || (lowOpen && v == low)) return "must be " + range + " (got " + input + ")";
            return {};
        },
        range, "Between");
}

std::string CatalogueId(const std::string& id) {
    const std::string wanted = Lower(id);
    for (const auto& toy : game::ToyRegistry::Toys())
        if (Lower(toy.id) == wanted) return toy.id;
    return {};
}

fs::path ConfigFile(const std::string& name) {
    std::vector<fs::path> candidates;
    std::error_code ec;
    // The link names the running binary, so the search doesn't depend on the working directory:
    // /opt/t/bin/app gives /opt/t/bin/config, then /opt/t/share/toybox/config.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "config" / name);
        candidates.push_back(exe.parent_path().parent_path() / "share" / "toybox" / "config" / name);
    }
#ifdef TOYBOX_INSTALL_CONFIG_DIR
    candidates.push_back(fs::path(TOYBOX_INSTALL_CONFIG_DIR) / name);
#endif
#ifdef TOYBOX_SOURCE_DIR
    candidates.push_back(fs::path(TOYBOX_SOURCE_DIR) / "config" / name);
#endif
    for (const auto& c : candidates)
        if (fs::is_regular_file(c, ec)) return c;
    return candidates.empty() ? fs::path("config") / name : candidates.back();
}

bool UsableDataFolder(const fs::path& folder, std::string& why) {
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        why = "it is not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        why = "it can't be made (" + ec.message() + ")";
        return false;
    }
    // The process id keeps two runs from sharing a probe, and O_EXCL makes open fail rather than
    // touch a file that already exists.
    const fs::path probe = folder / (".toybox-write-check-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = std::string("no file can be written in it (") + std::strerror(errno) + ")";
        return false;
    }
    const bool wrote = ::write(fd, "x", 1) == 1;
    // Kept at once, because close and remove can overwrite errno before the message is built.
    const int writeError = errno;
    ::close(fd);
    fs::remove(probe, ec);
    if (!wrote) {
        why = std::string("no file can be written in it (") + std::strerror(writeError) + ")";
        return false;
    }
    return true;
}

fs::path MakeTemporaryFolder(const std::string& what) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / ("toybox-" + what + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace app
