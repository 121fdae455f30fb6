/*
 * Awake caches the transform; Update turns it about its own z by velocita times the frame time.
 */
#include "game/toys/AoGiac/RotationAoGiac.h"

#include "engine/Time.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

void RotationAoGiac::Awake() {
    trans = transform();
}

void RotationAoGiac::Update() {
    if (ShellCalls::IsGamePause()) return;
    if (trans) trans->Rotate({0, 0, velocita * engine::Time::deltaTime}, engine::Space::Self);
}

}  // namespace game
