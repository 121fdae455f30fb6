#pragma once
// Global 3D physics settings and scene queries.
//
// The world steps once per fixed step (Time::fixedDeltaTime) with no hidden
// substeps, so a force added between steps acts for exactly one step. Queries see
// transforms as they are now (moved objects and new colliders included).
// Raycasts skip the "Ignore Raycast" layer by default and hit triggers while
// queriesHitTriggers is on. Settings go back to their defaults when the engine shuts down.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/physics3d/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

    static inline Vector3 gravity{0, -9.81f, 0};
    static inline bool queriesHitTriggers = true;

    // Nearest hit along the ray within maxDistance on the layers of layerMask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere swept along the ray; distance is how far its centre travelled.
    // Colliders the sphere overlaps at the start are not reported.
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in the order they were enabled.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Collision matrix: colliders on ignored layer pairs neither collide nor trigger.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool LayersCollide(int layer1, int layer2) {
        return layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31 ||
               (matrix_[layer1] & (1u << layer2)) == 0;
    }
    static std::uint32_t matrixVersion() { return matrixVersion_; }

    static void ResetSettings();  // gravity, triggers flag and matrix back to defaults

  private:
    static inline std::uint32_t matrix_[32] = {};  // bit set = ignored
    static inline std::uint32_t matrixVersion_ = 0;
};

}  // namespace engine
