// The 2D world: ray, point and circle queries.
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/PointerTargets.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/Physics2DInternal.h"

namespace engine {

using namespace detail2d;

// ---- queries ----

bool Physics2DWorld::Accept(const Collider2D* c, int layerMask) const {
    // Fixtures without a collider give null here, which is why that is tested first. A trigger
    // passes only while queriesHitTriggers is on.
    return c && c->IsAlive() && c->rt_->registered &&
           LayerMask::Contains(layerMask, c->gameObject()->layer) && (queriesHitTriggers || !c->isTrigger_);
}

void Physics2DWorld::SortByDepth(std::vector<Collider2D*>& v) const {
    // Each depth is read once up front, not again in every comparison.
    std::vector<std::pair<float, Collider2D*>> keyed;
    keyed.reserve(v.size());
    for (Collider2D* c : v) keyed.emplace_back(c->transform()->position().z, c);
    // Smaller z comes first and equal depths go by instance ID. Depths 0, -1, 0 with IDs 5, 9, 3
    // give the order 9, 3, 5.
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first < y.first;
        return x.second->GetInstanceID() < y.second->GetInstanceID();
    });
    for (size_t i = 0; i < v.size(); ++i) v[i] = keyed[i].second;
}

std::vector<Collider2D*> Physics2DWorld::OverlapPointAll(const Vector2& point, int layerMask) {
    SyncTransforms();
    return PointHits(point, layerMask);
}

// Does no transform sync itself: OverlapPointAll, OverlapCircleAll and RaycastAll have each done
// that before calling it.
std::vector<Collider2D*> Physics2DWorld::PointHits(const Vector2& point, int layerMask) {
    std::vector<Collider2D*> out;
    if (!Finite(point)) return out;
    b2AABB box;
    // The tree query needs a box, so the point gets a tiny margin. TestPoint then makes the exact
    // decision.
    box.lowerBound = B(point - Vector2(1e-4f));
    box.upperBound = B(point + Vector2(1e-4f));
    QueryCallback query([&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        // A collider can own several fixtures containing the point, so it is added only if it
        // isn't in the list yet.
        if (Accept(c, layerMask) && f->TestPoint(B(point)) &&
            std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
        return true;
    });
    world_->QueryAABB(&query, box);
    SortByDepth(out);
    return out;
}

std::vector<Collider2D*> Physics2DWorld::OverlapCircleAll(const Vector2& center, float radius,
                                                          int layerMask) {
    SyncTransforms();
    std::vector<Collider2D*> out;
    if (!Finite(center) || !std::isfinite(radius)) return out;
    // A radius that is too small, zero or negative makes no usable circle, so the query falls back
    // to the centre point.
    if (radius < ShapeBuilder2D::kMinRadius) return PointHits(center, layerMask);
    b2CircleShape circle;
    circle.m_p = B(center);
    circle.m_radius = radius;
    // The circle's centre is already in world coordinates, so its transform must change nothing.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    box.lowerBound = B(center - Vector2(radius));
    box.upperBound = B(center + Vector2(radius));
    QueryCallback query([&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        // The cheap tests run first, so the shape overlap is not computed for a collider that is
        // refused or already found.
        if (Accept(c, layerMask) && std::find(out.begin(), out.end(), c) == out.end() &&
            b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out.push_back(c);
        // Returning true keeps the query going; false would end it at the first fixture.
        return true;
    });
    world_->QueryAABB(&query, box);
    SortByDepth(out);
    return out;
}

namespace {

// Reads the body and transform from the collider, so c must not be null. Callers make sure of that
// through Accept.
RaycastHit2D MakeHit(Collider2D* c, const Vector2& point, const Vector2& normal, float distance,
                     float fraction) {
    RaycastHit2D h;
    h.collider = c;
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.fraction = fraction;
    h.rigidbody = c->attachedRigidbody();
    h.transform = c->transform();
    return h;
}

// Nearest first; equal distances by depth, then by age.
void SortHits(std::vector<RaycastHit2D>& hits) {
    std::vector<std::pair<float, RaycastHit2D>> keyed;
    for (auto& h : hits) keyed.emplace_back(h.transform->position().z, h);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.second.distance != y.second.distance) return x.second.distance < y.second.distance;
        if (x.first != y.first) return x.first < y.first;
        return x.second.collider->GetInstanceID() < y.second.collider->GetInstanceID();
    });
    hits.clear();
    for (auto& entry : keyed) {
        const RaycastHit2D& h = entry.second;  // a named reference: lambdas can't capture bindings in C++20
        // The list is sorted by now, so a collider's first entry is its nearest. If two of its
        // fixtures are hit at 3 and 5, only the hit at 3 remains.
        if (std::none_of(hits.begin(), hits.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; }))
            hits.push_back(h);
    }
}

}  // namespace

// Collects hits in whatever order Box2D finds them and leaves the ordering, and the limit of one
// hit per collider, to SortHits.
std::vector<RaycastHit2D> Physics2DWorld::RaycastAll(const Vector2& origin, const Vector2& direction,
                                                     float distance, int layerMask) {
    SyncTransforms();
    std::vector<RaycastHit2D> out;
    Vector2 d = Normalized(direction);
    if (!Finite(origin) || d == Vector2(0, 0)) return out;
    // Infinity becomes kFarRay, and a negative distance becomes 0, which leaves only the colliders
    // around the origin.
    float len = distance >= 0 ? std::min(distance, kFarRay) : 0.f;  // NaN gives 0 too
    // A Box2D cast that starts inside a circle or polygon doesn't report it, so these colliders
    // are added here at distance 0, with a normal facing back along the ray.
    if (queriesStartInColliders)
        for (Collider2D* c : PointHits(origin, layerMask)) out.push_back(MakeHit(c, origin, -d, 0, 0));
    // Box2D needs a ray of some length, so a cast this short is skipped.
    if (len > 1e-6f) {
        b2Vec2 p1 = B(origin);
        RayCallback ray(
            [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) -> float {
                Collider2D* c = ColliderOf(f);
                // For Box2D, -1 means ignore this fixture and carry on, while the 1 returned below
                // carries on without shortening the ray, so hits farther away are reported too.
                if (!Accept(c, layerMask)) return -1;
                Vector2 pt = V(point);
                Vector2 n = V(normal);
                float dist = fraction * len;
                if (len > 100) {
                    // Far casts lose float precision: cast again just past the hit.
                    b2RayCastInput in{p1, B(origin + d * (dist + 1)), 1};
                    b2RayCastOutput o;
                    // With len 100000 and a first estimate of 50, the second cast is 51 long, and
                    // a fraction of 50/51 gives 50 again with less rounding. If it misses, the
                    // first result stands.
                    if (f->RayCast(&o, in, 0)) {
                        dist = o.fraction * (dist + 1);
                        pt = origin + d * dist;
                        n = V(o.normal);
                    }
                }
                // The fraction is worked out again from the refined distance, so it still refers
                // to the full cast and not to the short second one.
                out.push_back(MakeHit(c, pt, n, dist, len > 0 ? dist / len : 0));
                return 1;
            });
        world_->RayCast(&ray, p1, B(origin + d * len));
    }
    SortHits(out);
    return out;
}

RaycastHit2D Physics2DWorld::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                     int layerMask) {
    // The list is sorted nearest first, so the front is the closest hit. Without hits, the caller
    // gets a default RaycastHit2D.
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

// A 2D collider lies in the plane z = its object's z: the 3D ray hits it where it
// crosses that plane inside the shape.
std::vector<RaycastHit2D> Physics2DWorld::GetRayIntersectionAll(const Ray& ray, float distance,
                                                                int layerMask) {
    SyncTransforms();
    std::vector<RaycastHit2D> out;
    const Vector3 o = ray.origin;
    const Vector3 d = ray.direction;
    // The direction is expected to have unit length, which makes t below a distance. A zero vector
    // is turned away here.
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z) || Magnitude(d) < 0.5f) return out;
    float maxT = distance >= 0 ? std::min(distance, kFarRay) : 0.f;
    // These are the ends of the ray flattened onto the XY plane. For a ray straight along z they
    // coincide, and the margin below is what gives the box its size.
    Vector2 a(o), b(Vector2(o) + Vector2(d) * maxT);
    b2AABB box;
    box.lowerBound = B(glm::min(a, b) - Vector2(1e-4f));
    box.upperBound = B(glm::max(a, b) + Vector2(1e-4f));
    // A crossing of the plane has no edge to take a normal from, so the reversed flat direction of
    // the ray is used.
    Vector2 back = Normalized(-Vector2(d));
    QueryCallback query([&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!Accept(c, layerMask)) return true;
        float z = c->transform()->position().z;
        if (std::fabs(d.z) > 1e-6f) {
            // Solves o.z + d.z * t = z. From o.z = -10 with d.z = 1, a collider at z = 0 is
            // reached at t = 10. A negative t lies behind the origin.
            float t = (z - o.z) / d.z;
            if (t < 0 || t > maxT) return true;
            Vector2 p = Vector2(o) + Vector2(d) * t;
            if (f->TestPoint(B(p))) out.push_back(MakeHit(c, p, back, t, maxT > 0 ? t / maxT : 0));
        } else if (std::fabs(o.z - z) < 1e-4f && glm::distance(a, b) > 1e-6f) {
            // The ray runs in the collider's plane.
            b2RayCastInput in{B(a), B(b), 1};
            b2RayCastOutput res;
            if (f->RayCast(&res, in, 0)) {
                // The flat ray from a to b covers t from 0 to maxT, so the fraction scales
                // directly to a distance along the ray.
                float t = res.fraction * maxT;
                out.push_back(MakeHit(c, Vector2(o) + Vector2(d) * t, V(res.normal), t, res.fraction));
            }
        }
        return true;
    });
    world_->QueryAABB(&query, box);
    SortHits(out);
    return out;
}

}  // namespace engine
