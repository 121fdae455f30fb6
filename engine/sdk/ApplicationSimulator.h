#pragma once
// The platform side of Application and SystemInfo.
// Reachability comes from the settings; only when realReachabilityCheck is on
// does it read the routing table (a default route on an interface other than
// loopback counts as reachable), at most once a second of queue time, never
// sending anything. The device id is the settings' value when given, else 32
// hex digits made once and kept in "device-id" in the data folder (in memory
// only when no folder is set).
#include <functional>
#include <string>
#include <vector>

#include "engine/sdk/Application.h"

namespace engine::sdk {

struct ApplicationSettings {
    std::string identifier = "com.example.toybox";
    std::string version = "1.0.0";
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool realReachabilityCheck = false;
    std::string routeTable = "/proc/net/route";
    std::string deviceUniqueIdentifier;  // empty: made and stored in the data folder
};

class ApplicationSimulator {
  public:
    static ApplicationSettings& Settings();
    static void Configure(ApplicationSettings settings);
    static void Reset();

    static void SetDataFolder(const std::string& path);
    // The desktop front end's way of opening links; nothing by default.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    static const std::vector<std::string>& OpenedUrls();  // every OpenURL call
    static bool QuitRequested();

    // What Application and SystemInfo use.
    static NetworkReachability Reachability();
    static void OpenURL(const std::string& url);
    static void Quit();
    static std::string DeviceId();
};

}  // namespace engine::sdk
