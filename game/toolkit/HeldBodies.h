#pragma once
// The bodies the finger draggers hold and the damping they had before: a body held
// by several fingers keeps its held damping until the last of them lifts, then gets
// back what it had before the first grab. Bodies are matched by identity, so one
// that died while held is simply forgotten.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

// Whether the finger still touches the screen this frame.
inline bool FingerDown(int fingerId) {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.fingerId == fingerId) return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
    return false;
}

struct Damping {
    float drag = 0, angularDrag = 0;
};

// Damping reads and writes, one pair per body kind.
inline Damping ReadDamping(const engine::Rigidbody2D& b) { return {b.drag(), b.angularDrag()}; }
inline void WriteDamping(engine::Rigidbody2D& b, Damping d) {
    b.SetDrag(d.drag);
    b.SetAngularDrag(d.angularDrag);
}
inline Damping ReadDamping(const engine::Rigidbody& b) { return {b.drag, b.angularDrag}; }
inline void WriteDamping(engine::Rigidbody& b, Damping d) {
    b.drag = d.drag;
    b.angularDrag = d.angularDrag;
}

template <class Body>
class HeldBodies {
public:
    // A finger takes the body: the first hold remembers its damping (a second finger
    // would see the held values), every hold sets the held ones.
    void Hold(Body* body, float drag, float angularDrag) {
        auto hold = std::find_if(holds_.begin(), holds_.end(), [body](const Entry& h) { return h.body.get() == body; });
        if (hold == holds_.end()) hold = holds_.insert(holds_.end(), {body, ReadDamping(*body), 0});
        ++hold->fingers;
        WriteDamping(*body, {drag, angularDrag});
    }
    // A finger lets go of the body it took (identified by its life token).
    void Release(const std::shared_ptr<engine::Life>& token) {
        auto hold = std::find_if(holds_.begin(), holds_.end(), [&](const Entry& h) { return h.body.Token() == token; });
        if (hold != holds_.end() && --hold->fingers <= 0) {
            if (Body* b = hold->body.get()) WriteDamping(*b, hold->before);
            holds_.erase(hold);
        }
        std::erase_if(holds_, [](const Entry& h) { return !h.body; });
    }

private:
    struct Entry {
        engine::Ref<Body> body;
        Damping before;
        int fingers = 0;
    };
    std::vector<Entry> holds_;
};

}  // namespace game
