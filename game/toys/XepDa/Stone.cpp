/*
 * Gives a pooled stone its shape by copying the collider and render mesh at one index of its
 * controller's lists into its own components.
 */
#include "game/toys/XepDa/Stone.h"

#include "engine/Log.h"
#include "game/toys/XepDa/MeditationStone.h"

namespace game {

using namespace engine;

void Stone::CreaSasso(int numSasso, MeditationStone* creatore) {
    type = numSasso;
    meditationStone = creatore;
    if (!creatore) return;
    const auto n = static_cast<size_t>(numSasso);
    // A negative shape becomes a huge size_t and fails the range test, so it ends in the warning
    // too.
    if (meshCollider && n < creatore->colliderStone.size() && creatore->colliderStone[n])
        meshCollider->SetMesh(*creatore->colliderStone[n]);
    else
        Debug::LogWarning(Cat("Stone: no collider mesh for shape ", numSasso));
    if (meshFilter && n < creatore->meshStone.size())
        meshFilter->SetMesh(creatore->meshStone[n]);
    else
        Debug::LogWarning(Cat("Stone: no mesh for shape ", numSasso));
}

}  // namespace game
