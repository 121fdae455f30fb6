/*
 * Carves by touch: the pointer entering a bit takes that bit off its cell's list.
 */
#include "game/toys/Tachkeo/CandyCollider.h"

#include "engine/Log.h"
#include "game/toys/Tachkeo/CandyCell.h"

namespace game {

void CandyCollider::OnMouseEnter() {
    engine::Debug::Log("Enter");
    if (candyCell) candyCell->Remove(gameObject());
}

void CandyCollider::OnMouseDown() {
    engine::Debug::Log("Down");
}

}  // namespace game
