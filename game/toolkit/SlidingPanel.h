#pragma once
// A UI panel that slides between a shown and a hidden anchored position: x and y move
// as two motions of the same duration; the panel is made active when it shows and
// stays active when it hides. The tweens target the panel, so they end with it.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

struct SlidingPanel {
    engine::Ref<engine::RectTransform> panel;
    engine::Vector2 shown{0, 0};   // anchored position when shown
    engine::Vector2 hidden{0, 0};  // anchored position when hidden
    float duration = 0.3f;         // seconds of travel
    bool isOn = false;             // shown

    // To the place isOn gives, at once or over duration.
    void Place(bool atOnce);
    // Flips isOn and slides there.
    void Toggle();

    // The item strip of a scroll view (its first child) between shown and hidden: placed
    // at once when isInit, else flipped and slid. Gives the new isOn.
    static bool Strip(engine::GameObject* scroll, engine::Vector2 shown, engine::Vector2 hidden, float duration,
                      bool isOn, bool isInit);
};

}  // namespace game
