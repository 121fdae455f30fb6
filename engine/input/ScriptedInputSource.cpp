/*
 * Queues finger, button and key changes from code and replays them into held state once per poll,
 * then copies that state into the engine's input frame. A change that would hide an earlier one of
 * the same finger, button or key goes back in the queue for the next poll. Mouse position, tilt
 * and heading skip the queue, so a poll sees just their latest values.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace engine {

void ScriptedInputSource::FingerDown(int id, const Vector2& p) {
    pending_.push_back({Kind::FingerDown, id, p});
}
void ScriptedInputSource::FingerMove(int id, const Vector2& p) {
    pending_.push_back({Kind::FingerMove, id, p});
}
void ScriptedInputSource::FingerUp(int id) {
    pending_.push_back({Kind::FingerUp, id, {}});
}
void ScriptedInputSource::FingerCancel(int id) {
    pending_.push_back({Kind::FingerCancel, id, {}});
}

// Reads the state left by the last Poll, so a down that is still queued does not count. A canceled
// finger stays in the list until the next Poll but already counts as up.
bool ScriptedInputSource::IsFingerDown(int id) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.id == id && !f.canceled; });
}

void ScriptedInputSource::MouseDown(int button) {
    // Other buttons are dropped here because Apply indexes the three-entry buttons_ without a
    // check of its own.
    if (button >= 0 && button < 3) pending_.push_back({Kind::ButtonDown, button, {}});
}
void ScriptedInputSource::MouseUp(int button) {
    if (button >= 0 && button < 3) pending_.push_back({Kind::ButtonUp, button, {}});
}

void ScriptedInputSource::KeyDown(KeyCode key) {
    pending_.push_back({Kind::KeyDown, static_cast<int>(key), {}});
}
void ScriptedInputSource::KeyUp(KeyCode key) {
    pending_.push_back({Kind::KeyUp, static_cast<int>(key), {}});
}

void ScriptedInputSource::Shake(const Vector3& jolt, int frames) {
    if (frames > 0) jolts_.push_back({jolt, frames});
}

void ScriptedInputSource::SetHeading(float magnetic, float trueNorth) {
    magneticHeading_ = magnetic;
    trueHeading_ = trueNorth;
}

int ScriptedInputSource::Channel(const Change& c) {
    switch (c.kind) {
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            return -1 - c.id;  // buttons 0..2 -> -1..-3
        case Kind::KeyDown:
        case Kind::KeyUp:
            // Key 5 gives -105, well clear of the buttons' -1 to -3, so a key and a button never
            // hold each other back.
            return -100 - c.id;
        default:
            return c.id;  // finger ids are 0 or more
    }
}

ScriptedInputSource::Finger* ScriptedInputSource::FindFinger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void ScriptedInputSource::Apply(const Change& c) {
    Finger* f = nullptr;
    switch (c.kind) {
        case Kind::FingerDown:
            if ((f = FindFinger(c.id)))
                f->position = c.position;
            else
                fingers_.push_back({c.id, c.position, false});
            break;
        case Kind::FingerMove:
            if ((f = FindFinger(c.id))) f->position = c.position;
            break;
        case Kind::FingerUp:
            // Does nothing when the finger is not in the list.
            std::erase_if(fingers_, [&](const Finger& g) { return g.id == c.id; });
            break;
        case Kind::FingerCancel:
            if ((f = FindFinger(c.id))) f->canceled = true;
            break;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            buttons_[static_cast<size_t>(c.id)] = c.kind == Kind::ButtonDown;
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            // Code 0 and codes past the end are ignored; bitset::set throws on a position out of
            // range.
            if (c.id > 0 && c.id < kKeyCodeCount)
                keys_.set(static_cast<size_t>(c.id), c.kind == Kind::KeyDown);
            break;
    }
}

// Canceled fingers go before the queue is drained, so a new down with the same id starts a fresh
// finger instead of moving the canceled one.
void ScriptedInputSource::Poll(InputFrame& frame) {
    // A canceled finger was reported once; it is gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.canceled; });

    // Drain the queue; a channel that already went down or up this frame keeps
    // the rest of its changes for the next one.
    // A finger that moved this frame lifts in the next, so its last position is seen.
    std::vector<int> changed, moved, held;
    std::deque<Change>& later = later_;
    // After the last poll's swap this still holds the queue drained then, so it must be emptied
    // before reuse.
    later.clear();
    auto in = [](const std::vector<int>& v, int ch) { return std::find(v.begin(), v.end(), ch) != v.end(); };
    for (const Change& c : pending_) {
        int ch = Channel(c);
        bool lifts = c.kind == Kind::FingerUp || c.kind == Kind::FingerCancel;
        // Down, move and up queued together take three polls: the down is applied and the other
        // two held, then the move, then the up. Once one change is held, the rest of its channel
        // must be too: with move, up, down, the down would otherwise overtake the up.
        if (in(held, ch) || in(changed, ch) || (lifts && in(moved, ch))) {
            if (!in(held, ch)) held.push_back(ch);
            later.push_back(c);
            continue;
        }
        Apply(c);
        (c.kind == Kind::FingerMove ? moved : changed).push_back(ch);
    }
    std::swap(pending_, later);

    // Fingers are appended to the frame's list, while the fields below are overwritten.
    for (auto& f : fingers_) frame.fingers.push_back({f.id, f.position, f.canceled});
    frame.mousePresent = mousePresent_;
    frame.mousePosition = mousePosition_;
    frame.mouseButtons = buttons_;
    frame.keys = keys_;
    frame.acceleration = acceleration_;
    // Overlapping jolts add up. They are counted down after being added, so a jolt of 1 frame
    // shows in exactly one poll.
    for (auto& j : jolts_) frame.acceleration += j.g;
    for (auto& j : jolts_) --j.frames;
    std::erase_if(jolts_, [](const Jolt& j) { return j.frames <= 0; });
    frame.magneticHeading = magneticHeading_;
    frame.trueHeading = trueHeading_;
}

}  // namespace engine
