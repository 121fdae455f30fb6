/*
 * Kicks a body that hits a wall-tagged object with a random impulse towards negative x, whichever
 * side was hit.
 */
#include "game/toys/CatSoap/SurfaceSoap.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Rigidbody.h"

namespace game {

using namespace engine;

void SurfaceSoap::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(kWallTag)) return;
    // With force 10 the impulse is -20 to -10 along x.
    if (auto* body = gameObject()->GetComponent<Rigidbody>())
        body->AddForce(Vector3(Random::Range(-2.f, -1.f), 0, Random::Range(-2.f, 2.f)) * force, ForceMode::Impulse);
}

}  // namespace game
