/*
 * Writes the device identifier into the text component of the same object, and does nothing if
 * there is none.
 */
#include "game/shell/DeviceIdDisplay.h"

#include "engine/GameObject.h"
#include "engine/sdk/SystemInfo.h"
#include "engine/ui/UIText.h"

namespace game {

void DeviceIdDisplay::OnEnable() {
    if (auto* text = gameObject()->GetComponent<engine::UIText>())
        text->text = "Devide_Id: " + engine::sdk::SystemInfo::DeviceUniqueIdentifier();
}

}  // namespace game
