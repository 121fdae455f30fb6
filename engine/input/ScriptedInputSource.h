#pragma once
// An input source driven by code: tests, the headless app's scripts, and a
// desktop front end that forwards its window events here.
//
// Fingers, mouse buttons and keys go down and up through a queue that the
// engine drains at the start of each frame. Each finger, button or key changes
// at most once per frame, so a down and an up queued before the same frame
// still show as a press in one frame and a release in the next (no lost taps);
// a move queued after a finger's down waits for the frame after its Began, and
// an up queued after a move waits for the frame after that move. Moves of a
// finger merge within a frame (the last one wins).
// Tilt, shake, heading and the mouse position take effect at the next frame.
#include <deque>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
  public:
    // Pixels, origin bottom left. A down for a finger already down moves it;
    // an up or cancel for a finger that is not down is ignored.
    void FingerDown(int id, const Vector2& position);
    void FingerMove(int id, const Vector2& position);
    void FingerUp(int id);
    void FingerCancel(int id);        // the system takes the finger away: phase Canceled
    bool IsFingerDown(int id) const;  // as of the last frame's poll

    void SetMousePresent(bool present) { mousePresent_ = present; }
    void SetMousePosition(const Vector2& position) { mousePosition_ = position; }
    void MouseDown(int button);
    void MouseUp(int button);

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);

    // Tilt in g, held until changed; starts flat face up (0, 0, -1).
    void SetAcceleration(const Vector3& g) { acceleration_ = g; }
    const Vector3& tilt() const { return acceleration_; }
    // A jolt added to the tilt for the next frames (a shake).
    void Shake(const Vector3& jolt, int frames = 1);
    void SetHeading(float magnetic, float trueNorth);
    void SetHeading(float heading) { SetHeading(heading, heading); }

    bool HasPending() const { return !pending_.empty(); }

    void Poll(InputFrame& frame) override;

  private:
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, ButtonDown, ButtonUp, KeyDown, KeyUp };
    struct Change {
        Kind kind;
        int id;
        Vector2 position;
    };
    struct Finger {
        int id;
        Vector2 position;
        bool canceled;
    };
    struct Jolt {
        Vector3 g;
        int frames;
    };
    // Changes to the same channel (one finger, button or key) keep their order.
    static int Channel(const Change& c);
    void Apply(const Change& c);
    Finger* FindFinger(int id);

    std::deque<Change> pending_;
    std::deque<Change> later_;  // kept between polls: a frame allocates nothing
    std::vector<Finger> fingers_;
    bool mousePresent_ = false;
    Vector2 mousePosition_{0, 0};
    std::array<bool, 3> buttons_{};
    std::bitset<kKeyCodeCount> keys_;
    Vector3 acceleration_{0, 0, -1};
    std::vector<Jolt> jolts_;
    float magneticHeading_ = 0, trueHeading_ = 0;
};

}  // namespace engine
