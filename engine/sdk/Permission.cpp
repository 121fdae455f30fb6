/*
 * Hands permission checks and requests straight to AndroidSimulator and keeps no state of its own;
 * a request's callbacks are moved along with it.
 */
#include "engine/sdk/Permission.h"

#include "engine/sdk/AndroidSimulator.h"

namespace engine::sdk {

bool Permission::HasUserAuthorizedPermission(const std::string& permission) {
    return AndroidSimulator::HasPermission(permission);
}

void Permission::RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) {
    AndroidSimulator::RequestPermission(permission, std::move(callbacks));
}

}  // namespace engine::sdk
