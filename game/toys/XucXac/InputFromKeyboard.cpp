/*
 * Polls one key every frame and invokes the listeners on its press.
 */
#include "game/toys/XucXac/InputFromKeyboard.h"

#include "engine/input/Input.h"

namespace game {

void InputFromKeyboard::Update() {
    if (engine::Input::GetKeyDown(tasto)) callback.Invoke();
}

}  // namespace game
