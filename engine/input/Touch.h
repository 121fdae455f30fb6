#pragma once
// One finger on the screen as the game sees it this frame.
#include "engine/Math.h"

namespace engine {

// Each finger gets exactly one phase per frame: Began on its first frame,
// Ended or Canceled on its last (it is still in that frame's list).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};       // pixels, origin bottom left, y up
    Vector2 deltaPosition{0, 0};  // pixels moved since the previous frame
    float deltaTime = 0;          // unscaled seconds since the previous frame (0 when it began)
    int tapCount = 1;             // 2 for the second quick tap at the same spot, and so on
};

}  // namespace engine
