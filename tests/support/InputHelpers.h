#pragma once
// Scripted input for tests: taps, holds, drags, swipes, two-finger gestures,
// tilt, shake, compass and keys, on top of ScriptedInputSource. Points are in
// pixels, viewport units or world units (through the main camera at the time
// the point is used). Each helper steps the engine itself and returns right
// after the frame in which the last thing happened (the fingers lift), so the
// test can look at that frame's outcome.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "support/EngineFixture.h"

namespace testsupport {

struct At {
    enum class Space { Pixels, Viewport, World };
    engine::Vector3 point{0, 0, 0};
    Space space = Space::Pixels;
    engine::Vector2 ToPixels() const;
    At Offset(float dx, float dy) const { return {point + engine::Vector3(dx, dy, 0), space}; }
};
inline At Pixels(float x, float y) {
    return {{x, y, 0}, At::Space::Pixels};
}
inline At Viewport(float x, float y) {
    return {{x, y, 0}, At::Space::Viewport};
}
inline At World(const engine::Vector3& p) {
    return {p, At::Space::World};
}

class InputHelpers {
  public:
    // Installs a fresh scripted source on the engine.
    explicit InputHelpers(engine::Engine& engine, double frame = kFrame);
    engine::ScriptedInputSource& source() { return *source_; }
    double frame() const { return frame_; }

    // One frame each.
    void Press(const At& at, int finger = 0);   // Began
    void MoveTo(const At& at, int finger = 0);  // Moved
    void Release(int finger = 0);               // Ended
    void Cancel(int finger = 0);                // Canceled
    void Frames(int n = 1);                     // nothing new: held fingers are Stationary

    // One finger. Tap: Began, then Ended the next frame.
    void Tap(const At& at, int finger = 0);
    // Began, Stationary for about `seconds`, Ended.
    void Hold(const At& at, double seconds, int finger = 0);
    // Began at the first point, moves along the path (evenly by length) over
    // `seconds`, one move per frame, then Ended at the last point.
    void Drag(const std::vector<At>& path, double seconds, int finger = 0);
    void Swipe(const At& from, const At& to, double seconds = 0.1, int finger = 0);

    // Two fingers (ids 0 and 1) land together, move together and lift together.
    // Distances are in the centre's space, measured along its x at the centre;
    // the fingers lie side by side along the screen's x at the start.
    void Pinch(const At& center, float fromSpan, float toSpan, double seconds);
    void Rotate(const At& center, float span, float degrees, double seconds);  // counter-clockwise
    void Pan(const At& from, const At& to, float span, double seconds);
    // Any number of fingers from firstFinger up; positions(finger index, t in 0..1).
    void Stroke(int fingers, const std::function<At(int index, float t)>& positions, double seconds,
                int firstFinger = 0);

    // Device. Each steps `frames` frames so the snapshot sees the change.
    void Tilt(const engine::Vector3& g, int frames = 1);
    void Shake(const engine::Vector3& jolt, int frames = 1);
    void Heading(float degrees, int frames = 1);

    void PressKey(engine::KeyCode key);  // down one frame, up the next
    void HoldKey(engine::KeyCode key, double seconds);
    void KeyDown(engine::KeyCode key);  // one frame
    void KeyUp(engine::KeyCode key);    // one frame

  private:
    int FramesFor(double seconds) const;
    engine::Engine& engine_;
    double frame_;
    std::shared_ptr<engine::ScriptedInputSource> source_;
};

}  // namespace testsupport
