#pragma once
// Android run-time permissions. The check answers at once; a request answers
// its callbacks from the SDK queue as the simulator is set (granted by default).
#include <functional>
#include <string>

namespace engine::sdk {

struct PermissionCallbacks {
    std::function<void(const std::string&)> PermissionGranted;
    std::function<void(const std::string&)> PermissionDenied;
};

class Permission {
  public:
    static constexpr const char* Camera = "android.permission.CAMERA";

    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks = {});
};

}  // namespace engine::sdk
