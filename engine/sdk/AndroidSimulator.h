#pragma once
// The simulated Android side: Java classes by name, the host activity that
// the engine's player class publishes ("com.toybox.player.Player",
// static field "currentActivity"), toasts ("android.widget.Toast"),
// run-time permissions, and the two plugin classes.
#include <string>
#include <vector>

#include "engine/sdk/AndroidJavaObject.h"
#include "engine/sdk/NativeAdsPluginSimulator.h"
#include "engine/sdk/Permission.h"
#include "engine/sdk/TorchPluginSimulator.h"

namespace engine::sdk {

struct AndroidSettings {
    bool hostActivityFails = false;  // reading the host activity throws
    std::vector<std::string> grantedPermissions;
    bool grantOnRequest = true;
    double permissionLatency = 0.5;
    TorchSettings torch;
    NativeAdsSettings nativeAds;
};

class AndroidSimulator {
  public:
    static AndroidSettings& Settings();
    static void Configure(AndroidSettings settings);
    static void Reset();

    // A class the simulated device knows, for AndroidJavaClass; replaces one of the same name.
    static void RegisterClass(const std::string& className, std::shared_ptr<JavaInstance> statics);
    static void UnregisterClass(const std::string& className);
    static std::shared_ptr<JavaInstance> FindClass(const std::string& className);  // nullptr when unknown

    static AndroidJavaObject HostActivity();          // throws when set to fail
    static const std::vector<std::string>& Toasts();  // texts of the toasts shown
    static bool HasPermission(const std::string& permission);
    static void RequestPermission(const std::string& permission, PermissionCallbacks callbacks);
    static int PermissionRequests(const std::string& permission);
};

// Argument helpers for simulated Java methods: they throw as a wrong JNI call would.
namespace java {
void ExpectArgs(const std::vector<JavaValue>& args, std::size_t count, const std::string& method);
}

}  // namespace engine::sdk
