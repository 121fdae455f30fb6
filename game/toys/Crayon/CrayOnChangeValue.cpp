/*
 * Sets the canvas's isPaint flag, which makes Drawable::Update return early, while the control is
 * pressed, and clears it on release or on disabling mid-press.
 */
#include "game/toys/Crayon/CrayOnChangeValue.h"

#include "game/toys/Crayon/Drawable.h"

namespace game {

void CrayOnChangeValue::OnPointerDown(engine::PointerEventData&) {
    pressed_ = true;
    if (drawable) drawable->isPaint = true;
}

void CrayOnChangeValue::OnPointerUp(engine::PointerEventData&) {
    pressed_ = false;
    if (drawable) drawable->isPaint = false;
}

void CrayOnChangeValue::OnDisable() {
    if (!pressed_) return;
    pressed_ = false;
    if (drawable) drawable->isPaint = false;
}

}  // namespace game
