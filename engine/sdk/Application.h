#pragma once
// Application services the game asks the platform for: the cached
// reachability state (read without sending anything), opening a URL, the
// application id and version, quitting. Behind it stands ApplicationSimulator.
#include <string>

namespace engine::sdk {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

std::string Text(NetworkReachability reachability);

class Application {
  public:
    static NetworkReachability InternetReachability();
    // Logged; http, https and market links go to the desktop opener when one is set.
    static void OpenURL(const std::string& url);
    static std::string Identifier();
    static std::string Version();
    // Asks the engine to quit at the end of the frame.
    static void Quit();
};

}  // namespace engine::sdk
