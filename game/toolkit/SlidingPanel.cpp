/*
 * Moves a panel to the position its flag selects, by a direct write or by two tweens. Strip wraps
 * the same logic for callers that keep only the flag themselves.
 */
#include "game/toolkit/SlidingPanel.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

using namespace engine;

void SlidingPanel::Place(bool atOnce) {
    RectTransform* rt = panel.get();
    if (!rt) return;
    if (isOn) rt->gameObject()->SetActive(true);
    const Vector2 to = isOn ? shown : hidden;
    if (atOnce) {
        rt->SetAnchoredPosition(to);
        return;
    }
    Tween::AnchorPosX(rt, to.x, duration);
    Tween::AnchorPosY(rt, to.y, duration);
}

// The flag flips even when the panel is gone; only the motion is skipped.
void SlidingPanel::Toggle() {
    isOn = !isOn;
    Place(false);
}

bool SlidingPanel::Strip(GameObject* scroll, Vector2 shown, Vector2 hidden, float duration, bool isOn, bool isInit) {
    Transform* moving = scroll && scroll->transform()->childCount() > 0 ? scroll->transform()->GetChild(0) : nullptr;
    // A temporary is enough: the tweens are given the RectTransform, not this struct.
    SlidingPanel panel;
    panel.panel = moving ? moving->gameObject()->GetComponent<RectTransform>() : nullptr;
    panel.shown = shown;
    panel.hidden = hidden;
    panel.duration = duration;
    panel.isOn = isOn;
    if (isInit)
        panel.Place(true);
    else
        panel.Toggle();
    return panel.isOn;
}

}  // namespace game
