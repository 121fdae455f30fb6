/*
 * Turns trigger events of "Wall" colliders into a flag that holds its value between events; other
 * tags and null change nothing.
 */
#include "game/toys/MayEp/PauseCompressor.h"

#include "engine/GameObject.h"
#include "engine/physics3d/Collider.h"

namespace game {

void PauseCompressor::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("Wall")) isCompress = true;
}

void PauseCompressor::OnTriggerExit(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("Wall")) isCompress = false;
}

}  // namespace game
