/*
 * Finds the buttons and scaled canvases under a root and gives each one the helper component it
 * lacks, so the tree has to be built before the call.
 */
#include "game/shell/InterfaceFeedback.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/shell/ButtonClickAudio.h"
#include "game/shell/CanvasDynamicAdjust.h"

namespace game {

std::shared_ptr<engine::AudioClip> ButtonClickClip() {
    // Created on the first call and kept for the life of the program, so all buttons hold the same
    // clip.
    static const auto clip = engine::AudioClip::Create("ButtonClick", 0.05f, 1320);
    return clip;
}

void AddInterfaceFeedback(engine::GameObject* root) {
    if (!root) return;
    for (auto* button : root->GetComponentsInChildren<engine::Button>(true)) {
        engine::GameObject* go = button->gameObject();
        // Invisible hotspots over a toy's own pieces keep the toy's sound and look.
        if (go->GetComponent<ButtonClickAudio>() || !go->GetComponent<engine::Image>()) continue;
        go->AddComponent<ButtonClickAudio>()->btnClickAudio = ButtonClickClip();
    }
    for (auto* scaler : root->GetComponentsInChildren<engine::CanvasScaler>(true)) {
        engine::GameObject* go = scaler->gameObject();
        if (!go->GetComponent<CanvasDynamicAdjust>()) go->AddComponent<CanvasDynamicAdjust>();
    }
}

}  // namespace game
