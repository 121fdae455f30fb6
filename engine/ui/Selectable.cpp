/*
 * Tracks pointer presses and hovering for a widget and tints its target graphic to match. The
 * pointer handlers only set flags; currentState ranks them and ApplyTransition writes the colour.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && gameObject() && groups_.AllowsInteraction(gameObject());
}

// The order is the priority: a widget that can't interact shows Disabled even while held, and a
// press beats hovering.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    ApplyTransition();
}

void Selectable::OnDisable() {
    // Clears both flags, so a widget enabled again doesn't come back looking pressed or hovered.
    pointerDown_ = pointerInside_ = false;
    ApplyTransition();
}

// interactable, the colours and the canvas groups can change without a call to this class, so the
// tint is refreshed every frame.
void Selectable::Update() {
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    Color c = colors.normalColor;
    switch (currentState()) {
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
        case State::Normal:
            break;
    }
    float m = colors.colorMultiplier;
    // The multiplier scales alpha too.
    targetGraphic->tint = {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::OnPointerDown(PointerEventData&) {
    pointerDown_ = true;
    ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    ApplyTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTransition();
}

}  // namespace engine
