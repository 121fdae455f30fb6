#pragma once
// Desktop input for the engine, fed with the window's SDL events:
//   left mouse button          finger 0 (and mouse button 0); the mouse itself hovers
//   Ctrl + left button         two fingers: 0 at the pointer, 1 mirrored about the screen centre (pinch, twist)
//   Shift + left drag          tilts the phone (the drag from the press point), no finger
//   arrow keys                 tilt the phone while held
//   space                      a shake
//   Q / E                      turn the phone (compass heading) while held
//   Escape                     the phone's back key
// Window points go through the mapping given to HandleEvent, to screen pixels
// (origin bottom left, y up). Events queue in a ScriptedInputSource so short
// taps are never lost between frames.
#include <SDL2/SDL.h>

#include <functional>

#include "engine/input/ScriptedInputSource.h"

namespace app {

class SdlInputSource : public engine::InputSource {
public:
    using ToScreen = std::function<engine::Vector2(int windowX, int windowY)>;
    explicit SdlInputSource(ToScreen toScreen) : toScreen_(std::move(toScreen)) {}

    void HandleEvent(const SDL_Event& e);
    // The window lost focus: lift everything that is held.
    void ReleaseAll();
    void Poll(engine::InputFrame& frame) override;

    static engine::KeyCode KeyFor(SDL_Keycode key);
    // Tilt for held arrows and a tilt drag; z keeps the vector at about 1 g.
    engine::Vector3 Tilt() const;

private:
    void Press(const engine::Vector2& at, Uint16 mod);
    void Move(const engine::Vector2& at);
    void Release();
    engine::Vector2 Mirror(const engine::Vector2& p) const;

    ToScreen toScreen_;
    engine::ScriptedInputSource queue_;
    enum class Drag { None, Finger, TwoFingers, Tilt } drag_ = Drag::None;
    engine::Vector2 pressAt_{0, 0}, tiltDrag_{0, 0};
    bool arrows_[4] = {};   // left, right, up, down
    bool turning_[2] = {};  // Q, E
    float heading_ = 0;
};

}  // namespace app
