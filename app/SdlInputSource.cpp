/*
 * Lets a mouse and keyboard stand in for a phone's touches, tilt, shaking and compass. HandleEvent
 * turns SDL events into entries in queue_ and into held state such as arrows, turn keys and the
 * current drag. Poll derives acceleration and heading from that state, then has the queue fill the
 * engine's frame. A drag's kind is fixed when the button goes down and lasts until Release.
 */
#include "app/SdlInputSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Screen.h"

namespace app {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kArrowTilt = 0.6f;      // g along an axis while an arrow is held
constexpr float kDragTiltPixels = 400;  // screen pixels of drag for 1 g
}  // namespace

KeyCode SdlInputSource::KeyFor(SDL_Keycode k) {
    // SDL's letter and digit codes run in sequence, and this relies on KeyCode doing the same:
    // SDLK_c becomes A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        // The back key acts as Escape, so both reach the game as one key.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            // HandleEvent drops keys that map to None.
            return KeyCode::None;
    }
}

// Reflects a point through the screen's centre: on a 720 x 1280 screen, (100, 200) becomes (620,
// 1080). Dragging one finger therefore pinches or turns the pair around the middle.
Vector2 SdlInputSource::Mirror(const Vector2& p) const {
    return {static_cast<float>(engine::Screen::width) - p.x, static_cast<float>(engine::Screen::height) - p.y};
}

Vector3 SdlInputSource::Tilt() const {
    float x = (arrows_[1] ? kArrowTilt : 0.f) - (arrows_[0] ? kArrowTilt : 0.f);
    float y = (arrows_[2] ? kArrowTilt : 0.f) - (arrows_[3] ? kArrowTilt : 0.f);
    x += tiltDrag_.x / kDragTiltPixels;
    y += tiltDrag_.y / kDragTiltPixels;
    // The result has length 1, like gravity on a still device: (0, 0, -1) with nothing held. Right
    // and up together give x = y = 0.6 and z of about -0.53. A longer sideways pull is scaled back
    // to 1, leaving z at 0.
    float len = std::sqrt(x * x + y * y);
    if (len > 1) {
        x /= len;
        y /= len;
        len = 1;
    }
    return {x, y, -std::sqrt(std::max(0.f, 1.f - len * len))};
}

void SdlInputSource::Press(const Vector2& at, Uint16 mod) {
    // A drag already under way is kept, so a second press can't put down fingers that Release
    // would not lift.
    if (drag_ != Drag::None) return;
    pressAt_ = at;
    // Shift wins over Ctrl, and a tilt drag puts no finger down. The modifiers count only at the
    // press; letting go of Ctrl midway keeps both fingers.
    if (mod & KMOD_SHIFT) {
        drag_ = Drag::Tilt;
        return;
    }
    queue_.FingerDown(0, at);
    if (mod & KMOD_CTRL) {
        queue_.FingerDown(1, Mirror(at));
        drag_ = Drag::TwoFingers;
    } else {
        drag_ = Drag::Finger;
    }
}

void SdlInputSource::Move(const Vector2& at) {
    switch (drag_) {
        case Drag::Finger:
            queue_.FingerMove(0, at);
            break;
        case Drag::TwoFingers:
            queue_.FingerMove(0, at);
            queue_.FingerMove(1, Mirror(at));
            break;
        case Drag::Tilt:
            // Measured from the press point rather than added up, so moving back to it levels the
            // device again.
            tiltDrag_ = at - pressAt_;
            break;
        case Drag::None:
            break;
    }
}

void SdlInputSource::Release() {
    // Lifts exactly the fingers that Press put down; with no drag it lifts none. Clearing
    // tiltDrag_ makes a tilt spring back.
    if (drag_ == Drag::Finger || drag_ == Drag::TwoFingers) queue_.FingerUp(0);
    if (drag_ == Drag::TwoFingers) queue_.FingerUp(1);
    tiltDrag_ = {0, 0};
    drag_ = Drag::None;
}

// Called when the window loses focus. No record of held keys is kept here, so a release is queued
// for each button and key code whether held or not. The arrows and turn keys are cleared as well,
// or the device would go on tilting or turning.
void SdlInputSource::ReleaseAll() {
    Release();
    for (int b = 0; b < 3; ++b) queue_.MouseUp(b);
    for (int k = 1; k < engine::kKeyCodeCount; ++k) queue_.KeyUp(static_cast<KeyCode>(k));
    std::fill(std::begin(arrows_), std::end(arrows_), false);
    turning_[0] = turning_[1] = false;
}

void SdlInputSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            Vector2 at = toScreen_(e.motion.x, e.motion.y);
            queue_.SetMousePresent(true);
            queue_.SetMousePosition(at);
            Move(at);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // real touches come as finger events
            Vector2 at = toScreen_(e.button.x, e.button.y);
            queue_.SetMousePresent(true);
            queue_.SetMousePosition(at);
            // SDL numbers the buttons left, middle, right, while the queue takes 0 for left, 1 for
            // right and 2 for middle. Other buttons still update the pointer position but queue no
            // click.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (button == 0) {
                if (down)
                    Press(at, static_cast<Uint16>(SDL_GetModState()));
                else
                    Release();
                // A tilt drag is no click.
                if (drag_ == Drag::Tilt) break;
            }
            if (down)
                queue_.MouseDown(button);
            else
                queue_.MouseUp(button);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            // The order is left, right, up, down, and Tilt reads the array by these indexes.
            // Arrows are also sent on as ordinary keys below.
            if (k == SDLK_LEFT) arrows_[0] = down;
            if (k == SDLK_RIGHT) arrows_[1] = down;
            if (k == SDLK_UP) arrows_[2] = down;
            if (k == SDLK_DOWN) arrows_[3] = down;
            // Ignoring repeats gives one shake for each press, however long the space bar is held.
            if (down && k == SDLK_SPACE && !e.key.repeat) queue_.Shake({2.5f, 2.f, 1.f}, 4);
            if (k == SDLK_q) turning_[0] = down;
            if (k == SDLK_e) turning_[1] = down;
            // Auto-repeat would otherwise queue a fresh KeyDown for a key that never went up.
            if (e.key.repeat) break;
            KeyCode code = KeyFor(k);
            if (code == KeyCode::None) break;
            if (down)
                queue_.KeyDown(code);
            else
                queue_.KeyUp(code);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) queue_.SetMousePresent(false);
            break;
        default:
            break;
    }
}

void SdlInputSource::Poll(engine::InputFrame& frame) {
    // Acceleration and heading are set before queue_.Poll so that this frame already carries them.
    queue_.SetAcceleration(Tilt());
    // Q and E turn the phone for the compass, a few degrees a frame.
    heading_ += 3.f * ((turning_[1] ? 1.f : 0.f) - (turning_[0] ? 1.f : 0.f));
    // Together with the next line this keeps the heading from 0 up to 360: 362 becomes 2, while -3
    // is left alone by the truncation and then becomes 357.
    heading_ = heading_ - 360.f * static_cast<float>(static_cast<int>(heading_ / 360.f));
    if (heading_ < 0) heading_ += 360.f;
    queue_.SetHeading(heading_);
    queue_.Poll(frame);
}

}  // namespace app
