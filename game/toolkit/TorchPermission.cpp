/*
 * With the permission already granted neither toast nor request appears; otherwise the toast shows
 * first and the request is queued on the owner.
 */
#include "game/toolkit/TorchPermission.h"

#include "engine/sdk/Permission.h"
#include "game/shell/ShowToast.h"

namespace game {

using engine::sdk::Permission;

void TorchPermission::GetPermissionCam(engine::Component& owner) {
    if (Permission::HasUserAuthorizedPermission(Permission::Camera)) return;
    ShowToast::ShowToastMessage(kToast);
    owner.Invoke([] { Permission::RequestUserPermission(Permission::Camera); }, kRequestDelaySeconds, true);
}

}  // namespace game
