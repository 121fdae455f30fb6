/*
 * Passes static 2D physics calls to the current engine's world and gives a neutral answer when
 * there is none: default gravity, an empty hit, an empty list or null. The single-result overlap
 * and 3D ray queries run the matching list query and take its first entry, so their choice depends
 * on the order the world returns.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

Vector2 Physics2D::gravity() {
    auto* w = Physics2DWorld::Current();
    return w ? w->gravity : Vector2(0, -9.81f);
}

void Physics2D::SetGravity(const Vector2& g) {
    auto* w = Physics2DWorld::Current();
    // An equal value stops here, so setting the same gravity every frame doesn't keep bodies from
    // falling asleep.
    if (!w || w->gravity == g) return;
    w->gravity = g;
    // A body asleep at rest would ignore the new pull (a tilted toy hanging still).
    for (b2Body* b = w->world().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

bool Physics2D::queriesHitTriggers() {
    auto* w = Physics2DWorld::Current();
    // Without a world this reads true, since the test is "no world, or the world's flag".
    return !w || w->queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool on) {
    if (auto* w = Physics2DWorld::Current()) w->queriesHitTriggers = on;
}

bool Physics2D::queriesStartInColliders() {
    auto* w = Physics2DWorld::Current();
    return !w || w->queriesStartInColliders;
}

void Physics2D::SetQueriesStartInColliders(bool on) {
    if (auto* w = Physics2DWorld::Current()) w->queriesStartInColliders = on;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (auto* w = Physics2DWorld::Current()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    auto* w = Physics2DWorld::Current();
    // Without a world no pair of layers counts as ignored, so the answer is false.
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                int layerMask) {
    auto* w = Physics2DWorld::Current();
    return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance, int layerMask) {
    auto* w = Physics2DWorld::Current();
    return w ? w->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    auto hits = GetRayIntersectionAll(ray, distance, layerMask);
    // The first entry is the nearest hit only while the world returns its list sorted by distance.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
    auto* w = Physics2DWorld::Current();
    return w ? w->GetRayIntersectionAll(ray, distance, layerMask) : std::vector<RaycastHit2D>{};
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    // The whole list is built even for one collider; its order decides which one wins when several
    // overlap the point.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vector2& point, int layerMask) {
    auto* w = Physics2DWorld::Current();
    return w ? w->OverlapPointAll(point, layerMask) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapCircle(const Vector2& center, float radius, int layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vector2& center, float radius, int layerMask) {
    auto* w = Physics2DWorld::Current();
    return w ? w->OverlapCircleAll(center, radius, layerMask) : std::vector<Collider2D*>{};
}

void Physics2D::SyncTransforms() {
    // Does nothing without a world, as there are then no bodies to bring up to date.
    if (auto* w = Physics2DWorld::Existing()) w->SyncTransforms();
}

}  // namespace engine
