/*
 * Writes the application version into the text component on its own object, if it has one.
 */
#include "game/shell/VersionDisplay.h"

#include "engine/GameObject.h"
#include "engine/sdk/Application.h"
#include "engine/ui/UIText.h"

namespace game {

void VersionDisplay::Start() {
    if (auto* text = gameObject()->GetComponent<engine::UIText>())
        text->text = "v" + engine::sdk::Application::Version();
}

}  // namespace game
