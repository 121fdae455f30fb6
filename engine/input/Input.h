#pragma once
// What the player does this frame: touches, mouse, keys, tilt and compass.
//
// Everything is snapshotted once per frame, at the very start of the frame,
// from the installed InputSource; values stay the same for the whole frame.
// Pixels have their origin at the bottom left with y up.
// Phones: the first touch in the list also drives mouse button 0 and the mouse
// position (button 0 is held while that touch is down), so code written for the
// mouse works with a finger.
// Pointer ids (for the UI pointer-over test): a touch's finger id, or
// MousePointerId(button) = -1 - button for the mouse.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/input/Compass.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
  public:
    // Installs the source polled from the next frame on (null: no input; fingers
    // that were down end). Makes the input system of the current engine.
    static void SetSource(std::shared_ptr<InputSource> source);
    static InputSource* source();

    // Touches in landing order, one phase per finger per frame.
    static int touchCount();
    static Touch GetTouch(int index);  // out of range: logs an error, returns a blank touch
    static const std::vector<Touch>& touches();
    // Off: only a finger that lands while no other is reported is seen; the rest
    // are ignored until they lift. A change applies to fingers that land later.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);

    // Mouse buttons 0 left, 1 right, 2 middle.
    static bool mousePresent();
    static Vector3 mousePosition();  // pixels, z 0; keeps the last point when nothing drives it
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();      // a key or mouse button held (a finger counts as button 0)
    static bool anyKeyDown();  // one went down this frame

    static Vector3 acceleration();  // in g
    static Compass& compass();

    // The UI module answers whether a pointer is over a UI element; false until it does.
    using PointerOverUIQuery = std::function<bool(int pointerId)>;
    static void SetPointerOverUIQuery(PointerOverUIQuery query);
    static bool IsPointerOverUI(int pointerId = -1);  // -1: the mouse's left button
    static constexpr int MousePointerId(int button = 0) { return -1 - button; }
};

}  // namespace engine
