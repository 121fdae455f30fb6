/*
 * Answers input queries from the current engine's InputSystem and passes settings on to it.
 * Queries go through Reader, which only looks for the system, and fall back to neutral values
 * without one; setters and compass go through Writer. Touch, button and key answers come from what
 * InputSystem::Snapshot stored, so they change with the snapshot and not in between.
 */
#include "engine/input/Input.h"

#include "engine/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Reads go to the current engine's system when there is one; without it the
// answers are those of a device nobody touches.
const InputSystem* Reader() {
    Engine* e = Engine::Current();
    return e ? e->FindSystem<InputSystem>() : nullptr;
}

InputSystem* Writer() {
    Engine* e = Engine::Current();
    return e ? &e->System<InputSystem>() : nullptr;
}

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
// Rejects None and Count; bitset::test would throw on an index at or past its size.
bool ValidKey(KeyCode k) {
    return static_cast<int>(k) > 0 && static_cast<int>(k) < kKeyCodeCount;
}

}  // namespace

void Input::SetSource(std::shared_ptr<InputSource> source) {
    // With a null source, Snapshot skips polling and reads an empty frame, which lifts the held
    // fingers, buttons and keys.
    if (auto* s = Writer()) s->source_ = std::move(source);
}

InputSource* Input::source() {
    auto* s = Reader();
    return s ? s->source_.get() : nullptr;
}

// Fingers that lifted this frame still count, since their Ended or Canceled entry stays in the
// list until the next snapshot.
int Input::touchCount() {
    return static_cast<int>(touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& list = touches();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Debug::LogErrorf("Input::GetTouch: index ", index, " out of range (", static_cast<int>(list.size()),
                         " touches)");
        return {};
    }
    return list[static_cast<size_t>(index)];
}

// Refers to the live list, which the next snapshot clears and refills, so copy what must last
// longer. The static empty list keeps the reference valid when there is no system.
const std::vector<Touch>& Input::touches() {
    static const std::vector<Touch> none;
    auto* s = Reader();
    return s ? s->touches_ : none;
}

bool Input::multiTouchEnabled() {
    auto* s = Reader();
    return s ? s->multiTouchEnabled_ : true;
}

void Input::SetMultiTouchEnabled(bool on) {
    if (auto* s = Writer()) s->multiTouchEnabled_ = on;
}

bool Input::mousePresent() {
    auto* s = Reader();
    return s && s->mousePresent_;
}

Vector3 Input::mousePosition() {
    auto* s = Reader();
    return s ? s->mousePosition_ : Vector3(0, 0, 0);
}

bool Input::GetMouseButton(int b) {
    auto* s = Reader();
    return s && ValidButton(b) && s->mouseHeld_[static_cast<size_t>(b)];
}

bool Input::GetMouseButtonDown(int b) {
    auto* s = Reader();
    return s && ValidButton(b) && s->mouseDown_[static_cast<size_t>(b)];
}

bool Input::GetMouseButtonUp(int b) {
    auto* s = Reader();
    return s && ValidButton(b) && s->mouseUp_[static_cast<size_t>(b)];
}

bool Input::GetKey(KeyCode k) {
    auto* s = Reader();
    return s && ValidKey(k) && s->keys_.test(static_cast<size_t>(k));
}

bool Input::GetKeyDown(KeyCode k) {
    auto* s = Reader();
    return s && ValidKey(k) && s->keysDown_.test(static_cast<size_t>(k));
}

bool Input::GetKeyUp(KeyCode k) {
    auto* s = Reader();
    return s && ValidKey(k) && s->keysUp_.test(static_cast<size_t>(k));
}

bool Input::anyKey() {
    auto* s = Reader();
    if (!s) return false;
    return s->keys_.any() || s->mouseHeld_[0] || s->mouseHeld_[1] || s->mouseHeld_[2];
}

bool Input::anyKeyDown() {
    auto* s = Reader();
    if (!s) return false;
    return s->keysDown_.any() || s->mouseDown_[0] || s->mouseDown_[1] || s->mouseDown_[2];
}

Vector3 Input::acceleration() {
    auto* s = Reader();
    return s ? s->acceleration_ : Vector3(0, 0, 0);
}

Compass& Input::compass() {
    if (auto* s = Writer()) return s->compass_;
    static Compass detached;
    // Reset on each call, so a switch set while there is no engine doesn't carry over to a later
    // caller.
    detached = {};
    return detached;
}

void Input::SetPointerOverUIQuery(PointerOverUIQuery query) {
    if (auto* s = Writer()) s->pointerOverUI_ = std::move(query);
}

bool Input::IsPointerOverUI(int pointerId) {
    auto* s = Reader();
    // Calling an empty std::function throws, so an unset query answers false first.
    return s && s->pointerOverUI_ && s->pointerOverUI_(pointerId);
}

}  // namespace engine
