/*
 * Scene queries are forwarded to the world that Physics3DWorld::Find returns, and come back as no
 * hit or an empty list when it returns null. The Raycast overloads funnel into the first one,
 * which asks for a single hit, while RaycastAll makes the same world call with a list to fill. The
 * layer matrix is static state shared with the world: changing it raises matrixVersion_, which the
 * world's Sync compares with the value it last applied.
 */
#include "engine/physics3d/Physics.h"

#include "engine/physics3d/Physics3DWorld.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    auto* w = Physics3DWorld::Find();
    return w && w->Raycast(ray, maxDistance, layerMask, triggers, &hit, nullptr);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> all;
    if (auto* w = Physics3DWorld::Find()) w->Raycast(ray, maxDistance, layerMask, triggers, nullptr, &all);
    return all;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    auto* w = Physics3DWorld::Find();
    return w && w->SphereCast(ray, radius, maxDistance, layerMask, triggers, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    auto* w = Physics3DWorld::Find();
    return w ? w->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    // An unchanged pair leaves the version alone, which spares the world a refresh of its objects.
    if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
    if (ignore) {
        // Both rows are written so the lookup is symmetric: ignoring 2 and 5 sets bit 5 of row 2
        // and bit 2 of row 5.
        matrix_[layer1] |= 1u << layer2;
        matrix_[layer2] |= 1u << layer1;
    } else {
        matrix_[layer1] &= ~(1u << layer2);
        matrix_[layer2] &= ~(1u << layer1);
    }
    ++matrixVersion_;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !LayersCollide(layer1, layer2);
}

void Physics::ResetSettings() {
    gravity = Vector3(0, -9.81f, 0);
    queriesHitTriggers = true;
    for (auto& row : matrix_) row = 0;
    // Counts on rather than restarting, so a world that applied an earlier version sees the
    // change.
    ++matrixVersion_;
}

}  // namespace engine
