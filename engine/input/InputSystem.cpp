/*
 * Turns the held state a source reports into touch phases and button and key edges, once per Input
 * phase. Snapshot resets the frame, polls the source, updates the touches and then derives the
 * mouse from them. fingers_ remembers who is down between frames, while touches_ is rebuilt each
 * time and leaves out hidden fingers.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/PointerEvents.h"

namespace engine {

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    hook_ = engine.AddHook(Phase::Input, [this] { Snapshot(); });
    engine.System<PointerEvents>();
}

InputSystem::~InputSystem() {
    // The hook captures this, so it must not outlive the system.
    engine_.RemoveHook(hook_);
}

void InputSystem::Snapshot() {
    frame_.fingers.clear();
    frame_.mousePresent = false;
    frame_.mousePosition = {0, 0};
    frame_.mouseButtons = {};
    frame_.keys.reset();
    frame_.acceleration = {0, 0, 0};
    frame_.magneticHeading = frame_.trueHeading = 0;
    if (source_) source_->Poll(frame_);

    // Must run first: the button and pointer position below read touches_[0].
    SnapshotTouches();

    // The first touch plays the mouse, as on phones.
    bool firstTouchHeld = !touches_.empty() && touches_[0].phase != TouchPhase::Ended &&
                          touches_[0].phase != TouchPhase::Canceled;
    for (int b = 0; b < 3; ++b) {
        bool held = frame_.mouseButtons[b] || (b == 0 && firstTouchHeld);
        // Both edges compare with last frame's mouseHeld_, so that is overwritten last.
        mouseDown_[b] = held && !mouseHeld_[b];
        mouseUp_[b] = !held && mouseHeld_[b];
        mouseHeld_[b] = held;
    }
    mousePresent_ = frame_.mousePresent;
    if (!touches_.empty())
        mousePosition_ = {touches_[0].position, 0};
    else if (mousePresent_)
        mousePosition_ = {frame_.mousePosition, 0};

    keysDown_ = frame_.keys & ~keys_;
    keysUp_ = keys_ & ~frame_.keys;
    keys_ = frame_.keys;

    acceleration_ = frame_.acceleration;
    compass_.magneticHeading = compass_.enabled ? frame_.magneticHeading : 0;
    compass_.trueHeading = compass_.enabled ? frame_.trueHeading : 0;
}

void InputSystem::SnapshotTouches() {
    touches_.clear();
    auto findIn = [this](int id) -> const InputFrame::Finger* {
        for (auto& f : frame_.fingers)
            if (f.id == id) return &f;
        return nullptr;
    };
    // Fingers we know: moved, still, lifted or taken away.
    for (size_t i = 0; i < fingers_.size();) {
        Finger& t = fingers_[i];
        const InputFrame::Finger* f = findIn(t.id);
        if (!f || f->canceled) {
            Vector2 delta = f ? f->position - t.position : Vector2(0, 0);
            if (f) t.position = f->position;
            EndFinger(t, f ? TouchPhase::Canceled : TouchPhase::Ended, delta);
            // The erase moves the next finger into slot i, so i stays put.
            fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Vector2 delta = f->position - t.position;
        t.position = f->position;
        if (t.reported) {
            bool moved = delta != Vector2(0, 0);
            touches_.push_back({t.id, moved ? TouchPhase::Moved : TouchPhase::Stationary, t.position, delta,
                                Time::unscaledDeltaTime, t.tapCount});
        }
        ++i;
    }
    // New fingers, in landing order.
    for (auto& f : frame_.fingers) {
        // Also keeps a known finger, erased above as canceled, from beginning again.
        if (f.canceled) continue;  // taken away before we saw it
        bool known =
            std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& t) { return t.id == f.id; });
        if (!known) BeginFinger(f);
    }
}

void InputSystem::BeginFinger(const InputFrame::Finger& f) {
    // touches_ already holds this frame's known fingers, including one that just lifted, so with
    // multi-touch off a finger landing in that same frame stays hidden.
    bool reported = multiTouchEnabled_ || touches_.empty();
    int taps = 1;
    // At 160 dpi this is 40 pixels; the floor of 1 covers a dpi of 0.
    float near = std::max(Screen::dpi * kMultiTapInches, 1.f);
    // A first tap that ended at 10.0 s and a landing close by at 10.3 s give a count of 2.
    if (reported && Time::unscaledTime - lastTap_.time <= kMultiTapSeconds &&
        Distance(f.position, lastTap_.position) <= near)
        taps = lastTap_.count + 1;
    fingers_.push_back({f.id, f.position, reported, taps, Time::unscaledTime});
    if (reported) touches_.push_back({f.id, TouchPhase::Began, f.position, {0, 0}, 0.f, taps});
}

void InputSystem::EndFinger(const Finger& f, TouchPhase phase, const Vector2& delta) {
    if (!f.reported) return;
    touches_.push_back({f.id, phase, f.position, delta, Time::unscaledDeltaTime, f.tapCount});
    if (phase == TouchPhase::Ended) {
        bool quick = Time::unscaledTime - f.beganAt <= kMultiTapSeconds;
        // A press held from 10.0 to 10.8 s exceeds 0.5 s, so its time becomes -1e9 and the next
        // landing counts from 1 again. A canceled touch leaves lastTap_ as it was.
        lastTap_ = {quick ? Time::unscaledTime : -1e9, f.position, f.tapCount};
    }
}

}  // namespace engine
