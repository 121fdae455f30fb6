/*
 * Stands in for the platform under Application and keeps everything in one shared state.
 * Reachability comes from the settings or, when the real check is on, from a briefly cached read
 * of the routing table. Opened links and quit requests are recorded for others to query, and a
 * link reaches the desktop opener only if it passes a filter. The device id is taken from the
 * settings, memory or a file, in that order, and generated when none has one.
 */
#include "engine/sdk/ApplicationSimulator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "engine/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"

namespace engine::sdk {

namespace {
struct Sim {
    ApplicationSettings settings;
    std::string dataFolder;
    std::function<void(const std::string&)> opener;
    std::vector<std::string> urls;
    bool quit = false;
    std::string deviceId;
    // Empty until the first real check, which forces that check to read the table.
    std::optional<double> checkedAt;
    NetworkReachability checked = NetworkReachability::NotReachable;
};

Sim& S() {
    static Sim sim;
    return sim;
}

void Record(const std::string& text) {
    SdkJournal::Instance().Record("Application." + text);
}

// Rejects a truncated or foreign file: exactly 32 hex digits are accepted, in either case.
bool IsDeviceId(const std::string& s) {
    return s.size() == 32 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string MakeDeviceId() {
    std::random_device device;
    std::string id;
    const char* hex = "0123456789abcdef";
    // The mask keeps the low four bits, a value from 0 to 15, so it cannot index past the 16
    // digits. 32 digits make 128 bits.
    for (int i = 0; i < 32; ++i) id += hex[device() & 15u];
    return id;
}

// A default route on a real interface: the machine could reach the internet.
NetworkReachability ReadRouteTable(const std::string& path) {
    // If the file cannot be opened, the reads below fail, the loop does not run and the answer is
    // NotReachable.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        // A line with fewer than four fields is skipped, not treated as the end of the table.
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        // The flags column is hexadecimal: "0003" becomes 3, whose lowest bit marks the route as
        // up.
        const unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // An all-zero destination is the default route. Loopback is excluded because it leads
        // nowhere outside the machine. Carrier data is not told apart here: any match counts as
        // local area.
        if (iface != "lo" && destination == "00000000" && (f & 1u))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

bool OpenerMayTake(const std::string& url) {
    // Refuses spaces and control characters anywhere in the link before it can reach the opener.
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; }))
        return false;
    std::string lower = url.substr(0, 9);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("market://");
}
}  // namespace

std::string Text(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "";
}

ApplicationSettings& ApplicationSimulator::Settings() {
    return S().settings;
}

void ApplicationSimulator::Configure(ApplicationSettings settings) {
    // Clears the data folder and URL opener as well, so SetDataFolder and SetUrlOpener must be
    // called after Configure.
    Reset();
    S().settings = std::move(settings);
}

void ApplicationSimulator::Reset() {
    S() = Sim{};
}

void ApplicationSimulator::SetDataFolder(const std::string& path) {
    S().dataFolder = path;
    // Forgets the cached id so that the next DeviceId call looks in the new folder.
    S().deviceId.clear();
}

void ApplicationSimulator::SetUrlOpener(std::function<void(const std::string&)> opener) {
    S().opener = std::move(opener);
}
const std::vector<std::string>& ApplicationSimulator::OpenedUrls() {
    return S().urls;
}
// Stays true once Quit was called, until Reset or Configure.
bool ApplicationSimulator::QuitRequested() {
    return S().quit;
}

NetworkReachability ApplicationSimulator::Reachability() {
    auto& s = S();
    if (!s.settings.realReachabilityCheck) return s.settings.reachability;
    const double now = SdkQueue::Instance().Now();
    // Reads the file at most once per second of queue time: after a check at 10.0, a call at 10.9
    // gets the cached answer and one at 11.0 reads again.
    if (!s.checkedAt || now - *s.checkedAt >= 1) {
        s.checked = ReadRouteTable(s.settings.routeTable);
        s.checkedAt = now;
    }
    return s.checked;
}

void ApplicationSimulator::OpenURL(const std::string& url) {
    Record("OpenURL(" + url + ")");
    S().urls.push_back(url);
    Debug::Log("Open URL: " + url);
    // Journal, list and log get every link; only the opener is filtered, so a refused link still
    // appears in OpenedUrls().
    if (S().opener && OpenerMayTake(url)) S().opener(url);
}

void ApplicationSimulator::Quit() {
    Record("Quit()");
    S().quit = true;
}

std::string ApplicationSimulator::DeviceId() {
    auto& s = S();
    // A configured id wins on every call and is neither cached nor written to disk.
    if (!s.settings.deviceUniqueIdentifier.empty()) return s.settings.deviceUniqueIdentifier;
    if (!s.deviceId.empty()) return s.deviceId;
    // With no folder the id lives only in memory, so it lasts until the state is reset or a folder
    // is set.
    if (s.dataFolder.empty()) return s.deviceId = MakeDeviceId();
    namespace fs = std::filesystem;
    const fs::path file = fs::path(s.dataFolder) / "device-id";
    std::string stored;
    // A missing, empty or malformed file falls through to a new id, which then replaces it.
    if (std::ifstream in(file); in >> stored && IsDeviceId(stored)) return s.deviceId = stored;
    s.deviceId = MakeDeviceId();
    // Written to a temporary file and renamed, so a crash leaves the old id or the new one.
    std::error_code ec;
    fs::create_directories(s.dataFolder, ec);
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << s.deviceId << '\n';
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    // Skipped after an earlier error, so an incomplete temporary file does not replace a stored
    // id.
    if (!ec) fs::rename(temp, file, ec);
    if (ec) Debug::LogWarning("Could not store the device id: " + ec.message());
    // A storage failure only logs a warning: this run keeps using the id in memory, but a later
    // run may generate a different one.
    return s.deviceId;
}

}  // namespace engine::sdk
