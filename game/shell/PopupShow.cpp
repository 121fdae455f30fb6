/*
 * Plays an opening effect each time the object is enabled: an optional sound, a change of scale
 * from valueStart to valueScale and, given a CanvasGroup, a fade-in over the same time.
 */
#include "game/shell/PopupShow.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/toolkit/AudioController.h"

namespace game {

void PopupShow::OnEnable() {
    if (showClip)
        if (auto* audio = AudioController::Instance()) audio->PlaySfx(showClip, false, 0, false);
    transform()->localScale = valueStart;
    engine::Tween::Scale(transform(), valueScale, timeDelay);
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
        group->alpha = 0;
        engine::Tween::Fade(group, 1, timeDelay);
    }
}

}  // namespace game
