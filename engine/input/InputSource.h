#pragma once
// Where a frame's raw input comes from: the scripted source (tests, headless
// app) or a desktop front end. The engine polls the installed source once per
// frame, at the very start of the frame, and derives touch phases, button and
// key edges itself, so a source only reports what is held right now.
//
// A source must not lose short presses: when a finger, button or key goes down
// and up between two polls, report it down in one poll and up in the next
// (ScriptedInputSource does this; a desktop source can forward its events to one).
// A finger that disappears ends at the position last reported, so report its
// final move in the poll before it lifts.
#include <array>
#include <bitset>
#include <vector>

#include "engine/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputFrame {
    struct Finger {
        int id = 0;
        Vector2 position{0, 0};  // pixels, origin bottom left, y up
        bool canceled = false;   // the system took the finger away; report it once like this, then drop it
    };
    std::vector<Finger> fingers;  // fingers on the screen now, in landing order

    bool mousePresent = false;  // a real mouse: it hovers without buttons held
    Vector2 mousePosition{0, 0};
    std::array<bool, 3> mouseButtons{};  // left, right, middle held

    std::bitset<kKeyCodeCount> keys;  // held now
    void SetKey(KeyCode k, bool held = true) { keys.set(static_cast<int>(k), held); }

    Vector3 acceleration{0, 0, 0};  // in g; upright phone about (0, -1, 0), flat face up about (0, 0, -1)
    float magneticHeading = 0;      // degrees from magnetic north
    float trueHeading = 0;          // degrees from geographic north
};

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Fills this frame's state; the frame arrives reset to its defaults.
    virtual void Poll(InputFrame& frame) = 0;
};

}  // namespace engine
