/*
 * Moves an object to random points around the world position it had at Start.
 */
#include "game/toys/XucXac/Shaker.h"

#include "engine/Random.h"
#include "engine/Time.h"

namespace game {

using namespace engine;

void Shaker::Start() {
    trans = transform();
    posizioneIniziale = trans->position();
}

void Shaker::Update() {
    timer += Time::deltaTime;
    if (timer < tempo || !trans) return;
    // Each offset is added to the starting position, not the current one, so the object never
    // drifts away.
    trans->SetPosition(posizioneIniziale + Vector3(Random::Range(-raggio.x, raggio.x),
                                                   Random::Range(-raggio.y, raggio.y),
                                                   Random::Range(-raggio.z, raggio.z)));
    timer = 0;
}

}  // namespace game
