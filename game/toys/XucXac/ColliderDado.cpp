/*
 * Measures a die's movement every frame so that a trigger entry can decide whether it rattles.
 */
#include "game/toys/XucXac/ColliderDado.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/XucXac/Dice.h"

namespace game {

using namespace engine;

void ColliderDado::Update() {
    if (ShellCalls::IsGamePause()) return;
    const Vector3 at = transform()->position();
    // Moving 0.1 in a 0.02 s frame gives 0.1 * 0.02 * 1000 = 2.
    velocita = Distance(at, oldPosition) * Time::deltaTime * 1000;
    oldPosition = at;
}

void ColliderDado::OnTriggerEnter(Collider*) {
    if (velocita > sogliaSuono && dado) dado->Rumore();
}

}  // namespace game
