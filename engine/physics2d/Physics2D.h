#pragma once
// 2D physics queries and settings of the current engine's world. Queries see
// transforms moved since the last step and skip destroyed colliders at once.
// Triggers are hit unless queriesHitTriggers is off; a ray that starts inside a
// collider hits it at distance 0 unless queriesStartInColliders is off.
#include <limits>
#include <vector>

#include "engine/LayerMask.h"
#include "engine/Math.h"
#include "engine/physics2d/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
  public:
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << LayerMask::kIgnoreRaycast);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Global gravity, (0, -9.81) in a new engine. A change wakes every dynamic body.
    static Vector2 gravity();
    static void SetGravity(const Vector2& g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);

    // Layers that ignore each other make no contacts or trigger events.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest hit along the ray; equal distances go to the nearest z, then
    // to the collider made first.
    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = Infinity,
                                int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance = Infinity,
                                                int layerMask = DefaultRaycastLayers);
    // A 3D ray (a camera's) against 2D colliders, each lying in the plane of its
    // object's z; distance is along the 3D ray.
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                           int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = Infinity,
                                                           int layerMask = DefaultRaycastLayers);
    // Colliders at a point, nearest z first, then the one made first.
    static Collider2D* OverlapPoint(const Vector2& point, int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(const Vector2& point,
                                                    int layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(const Vector2& center, float radius,
                                     int layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(const Vector2& center, float radius,
                                                     int layerMask = DefaultRaycastLayers);

    // Brings bodies up to date with moved transforms (queries do it themselves).
    static void SyncTransforms();
};

}  // namespace engine
