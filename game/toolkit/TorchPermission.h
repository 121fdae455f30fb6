#pragma once
// The permission step of a toy that blinks the torch: when the toy starts and the app
// lacks the camera permission, a short toast tells the player why, and the permission
// is asked for 1 s later (the answer is not awaited; FlashLight swallows what a torch
// without it does). The delayed request belongs to the owner and dies with it.
#include "engine/Component.h"

namespace game {

class TorchPermission {
public:
    static constexpr const char* kToast = "You need to grant access to turn on the flashlight";
    static constexpr double kRequestDelaySeconds = 1.0;

    static void GetPermissionCam(engine::Component& owner);
};

}  // namespace game
