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

void SlidingPanel::Toggle() {
    isOn = !isOn;
    Place(false);
}

}  // namespace game
