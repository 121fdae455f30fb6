/*
 * Takes fruit-tagged objects that enter the trigger out of the scene, counts them and raises the
 * smoothie.
 */
#include "game/toys/SinhTo/Blender.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/Collider.h"
#include "game/toolkit/AudioController.h"

namespace game {

void Blender::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->tag != kFruitTag) return;
    engine::Destroy(other->gameObject());
    ++blended;
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(whirr, false, 0, false);
    if (smoothie) {
        engine::Vector3 s = smoothie->localScale;
        // Starting from the scene's 0.02, seventeen pieces give 1.38 and the eighteenth is cut off
        // at 1.4.
        s.y = std::min(maxLevel, s.y + levelStep);
        smoothie->localScale = s;
    }
}

}  // namespace game
