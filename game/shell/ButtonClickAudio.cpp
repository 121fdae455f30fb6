/*
 * Gives a button its click sound and tweens it between its resting scale and a smaller pressed
 * one. The start records the resting scale and subscribes to the button, the pointer handlers run
 * the tweens, and the destruction takes the subscription back.
 */
#include "game/shell/ButtonClickAudio.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/AudioController.h"

namespace game {

void ButtonClickAudio::Start() {
    startValue = transform()->localScale;
    if (auto* button = gameObject()->GetComponent<engine::Button>()) {
        button_ = button;
        // The reference is tested on each click, since the button may outlive this component.
        listener_ = button->onClick.AddListener([self = engine::Ref<ButtonClickAudio>(this)] {
            if (self) self->OnClick();
        });
    }
}

void ButtonClickAudio::OnDestroy() {
    if (button_) button_->onClick.RemoveListener(listener_);
}

void ButtonClickAudio::OnClick() {
    if (!btnClickAudio) return;
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(btnClickAudio, false, 0, isNoCheckInternet);
}

void ButtonClickAudio::OnPointerDown(engine::PointerEventData&) {
    if (!isNoScale) engine::Tween::Scale(transform(), endValue, timeDuration);
}

void ButtonClickAudio::OnPointerUp(engine::PointerEventData&) {
    if (!isNoScale) engine::Tween::Scale(transform(), startValue, timeDuration);
}

}  // namespace game
