/*
 * Plays touches, keys and sensor changes into the engine so that tests can act like a player. The
 * constructor makes a scripted source the engine's input; each helper changes that source and then
 * steps frames so the game can react. Single touches are built from Press and Release, while drags
 * and two-finger gestures give Stroke a function from finger and progress to position.
 * At::ToPixels turns each point into screen pixels.
 */
#include "support/InputHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/input/Input.h"

using namespace engine;

namespace testsupport {

Vector2 At::ToPixels() const {
    switch (space) {
        case Space::Pixels:
            return {point.x, point.y};
        case Space::Viewport:
        case Space::World: {
            Camera* cam = Camera::main();
            if (!cam) {
                // Marks the test as failed but doesn't stop it; the gesture goes on at the origin.
                ADD_FAILURE() << "input helper: a viewport or world point needs a main camera";
                return {0, 0};
            }
            Vector3 s =
                space == Space::World ? cam->WorldToScreenPoint(point) : cam->ViewportToScreenPoint(point);
            return {s.x, s.y};
        }
    }
    return {0, 0};
}

InputHelpers::InputHelpers(Engine& engine, double frame)
    : engine_(engine), frame_(frame), source_(std::make_shared<ScriptedInputSource>()) {
    Input::SetSource(source_);
}

int InputHelpers::FramesFor(double seconds) const {
    // Rounds to the nearest frame but gives at least one: at 1/60 s, 0.5 s is 30 frames and 0.005
    // s is 1.
    return std::max(1, static_cast<int>(std::lround(seconds / frame_)));
}

void InputHelpers::Frames(int n) {
    engine_.StepFrames(n, frame_);
}

void InputHelpers::Press(const At& at, int finger) {
    source_->FingerDown(finger, at.ToPixels());
    Frames();
}

void InputHelpers::MoveTo(const At& at, int finger) {
    source_->FingerMove(finger, at.ToPixels());
    Frames();
}

void InputHelpers::Release(int finger) {
    source_->FingerUp(finger);
    Frames();
}

void InputHelpers::Cancel(int finger) {
    source_->FingerCancel(finger);
    Frames();
}

// Press steps the engine before Release lifts the finger, so the game gets to see it down.
void InputHelpers::Tap(const At& at, int finger) {
    Press(at, finger);
    Release(finger);
}

void InputHelpers::Hold(const At& at, double seconds, int finger) {
    Press(at, finger);
    // These come on top of what Press already stepped, so the finger is down a little longer than
    // the given time.
    Frames(FramesFor(seconds));
    Release(finger);
}

void InputHelpers::Drag(const std::vector<At>& path, double seconds, int finger) {
    if (path.empty()) return;
    std::vector<Vector2> px;
    // Converted once at the start, so a camera that moves during the drag doesn't bend the path.
    for (auto& p : path) px.push_back(p.ToPixels());
    std::vector<float> along{0};
    // Running length up to each point, which keeps the speed even over the whole path. For points
    // at 0, 100 and 400 pixels, t = 0.5 means 200 pixels, a third of the way along the second
    // segment.
    for (size_t i = 1; i < px.size(); ++i) along.push_back(along.back() + Distance(px[i - 1], px[i]));
    auto pointAt = [&](float t) -> Vector2 {
        float d = t * along.back();
        for (size_t i = 1; i < px.size(); ++i)
            if (d <= along[i] || i + 1 == px.size()) {
                float seg = along[i] - along[i - 1];
                // Two equal points in a row make a segment of length zero, which must not be
                // divided by.
                return seg > 0 ? Lerp(px[i - 1], px[i], (d - along[i - 1]) / seg) : px[i];
            }
        // Reached when the path has a single point and the loop doesn't run.
        return px.back();
    };
    Stroke(
        1,
        [&](int, float t) {
            Vector2 p = pointAt(t);
            return Pixels(p.x, p.y);
        },
        seconds, finger);
}

void InputHelpers::Swipe(const At& from, const At& to, double seconds, int finger) {
    Drag({from, to}, seconds, finger);
}

// Puts all fingers down at progress 0, moves them in n even steps and lifts them after the step at
// exactly 1, so they end on their last position. The positions are asked for anew on every step,
// so world and viewport points are converted with the camera as it is then.
void InputHelpers::Stroke(int fingers, const std::function<At(int, float)>& positions, double seconds,
                          int firstFinger) {
    for (int i = 0; i < fingers; ++i) source_->FingerDown(firstFinger + i, positions(i, 0).ToPixels());
    Frames();
    int n = FramesFor(seconds);
    for (int k = 1; k <= n; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(n);
        // All fingers move before the engine steps, so the game doesn't see one moved and the
        // other still behind.
        for (int i = 0; i < fingers; ++i) source_->FingerMove(firstFinger + i, positions(i, t).ToPixels());
        Frames();
    }
    for (int i = 0; i < fingers; ++i) source_->FingerUp(firstFinger + i);
    Frames();
}

namespace {
// Pixels per unit of the point's space along x, at the point: two-finger
// gestures are laid out on the screen so a rotation stays a circle.
float PixelScale(const At& at) {
    return Distance(at.ToPixels(), at.Offset(1, 0).ToPixels());
}
}  // namespace

void InputHelpers::Pinch(const At& center, float fromSpan, float toSpan, double seconds) {
    Vector2 c = center.ToPixels();
    float k = PixelScale(center);
    Stroke(
        2,
        [&](int i, float t) {
            // The span is the distance between the fingers, so each sits half of it from the
            // centre: a span of 200 pixels puts them 100 to the left and right.
            float half = std::lerp(fromSpan, toSpan, t) * k * 0.5f;
            return Pixels(c.x + (i == 0 ? -half : half), c.y);
        },
        seconds);
}

void InputHelpers::Rotate(const At& center, float span, float degrees, double seconds) {
    Vector2 c = center.ToPixels();
    float r = span * PixelScale(center) * 0.5f;
    Stroke(
        2,
        [&](int i, float t) {
            // Finger 0 starts on the left and finger 1 on the right. With y up, positive degrees
            // turn counterclockwise: at 90, finger 1 has gone from the right to the top.
            float a = (degrees * t + (i == 0 ? 180.f : 0.f)) * Mathf::Deg2Rad;
            return Pixels(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
        },
        seconds);
}

void InputHelpers::Pan(const At& from, const At& to, float span, double seconds) {
    Vector2 a = from.ToPixels(), b = to.ToPixels();
    // The scale is taken at the starting point and kept, so the fingers stay equally far apart on
    // the screen.
    float half = span * PixelScale(from) * 0.5f;
    Stroke(
        2,
        [&](int i, float t) {
            Vector2 c = Lerp(a, b, t);
            return Pixels(c.x + (i == 0 ? -half : half), c.y);
        },
        seconds);
}

void InputHelpers::Tilt(const Vector3& g, int frames) {
    // Nothing here puts the old value back after the frames.
    source_->SetAcceleration(g);
    Frames(frames);
}

void InputHelpers::Shake(const Vector3& jolt, int frames) {
    source_->Shake(jolt, frames);
    Frames(frames);
}

void InputHelpers::Heading(float degrees, int frames) {
    source_->SetHeading(degrees);
    Frames(frames);
}

void InputHelpers::PressKey(KeyCode key) {
    // KeyDown steps the engine itself, so the press is seen before the release.
    KeyDown(key);
    KeyUp(key);
}

void InputHelpers::HoldKey(KeyCode key, double seconds) {
    KeyDown(key);
    Frames(FramesFor(seconds));
    KeyUp(key);
}

void InputHelpers::KeyDown(KeyCode key) {
    source_->KeyDown(key);
    Frames();
}

void InputHelpers::KeyUp(KeyCode key) {
    source_->KeyUp(key);
    Frames();
}

}  // namespace testsupport
