// The 3D world: ray, sphere and overlap queries.
#include "engine/physics3d/Physics3DWorldImpl.h"

namespace engine {

// ---------------------------------------------------------------- queries

void Physics3DWorld::Impl::Targets(btCollisionObject* obj, std::vector<Target>& out) const {
    // Breaks an object into one target per collider, so that queries can filter and report
    // colliders singly. An object without a proxy, or a body without shapes, adds nothing.
    const Proxy* p = ProxyOf(obj);
    if (!p) return;
    if (p->collider) {
        out.push_back({p->collider, obj->getCollisionShape(), obj->getWorldTransform(), obj});
        return;
    }
    const BodyRec* b = p->body;
    if (!b) return;
    // Child i of the compound must be the shape of shaped[i]. Its world pose is the body's pose
    // times the child's: an unrotated body at (0, 5, 0) with a child at (1, 0, 0) gives (1, 5, 0).
    if (b->compound) {
        for (size_t i = 0; i < b->shaped.size(); ++i)
            out.push_back({b->shaped[i], b->compound->getChildShape(static_cast<int>(i)),
                           obj->getWorldTransform() * b->compound->getChildTransform(static_cast<int>(i)),
                           obj});
    } else if (!b->shaped.empty()) {
        out.push_back({b->shaped[0], obj->getCollisionShape(), obj->getWorldTransform(), obj});
    }
}

// A query for one given collider skips both the trigger and the layer tests, but a dead collider
// is refused even then.
bool Physics3DWorld::Impl::Accept(const ColliderRec* r, int mask, bool hitTriggers,
                                  const Collider* only) const {
    const Collider* c = r->collider;
    if (!c->IsAlive()) return false;
    if (only) return c == only;
    if (r->trigger && !hitTriggers) return false;
    return LayerMask::Contains(mask, c->gameObject()->layer);
}

// An endless ray stops where the world's bounds end (float hit fractions lose
// precision over very long rays).
float Physics3DWorld::Impl::ClipLength(const Vector3& origin, const Vector3& dir, float maxDistance) const {
    // Cuts the ray against each pair of bounding planes and returns where it leaves the box, not
    // where it enters, as the ray still starts at its origin. With x bounds of -10 and 10, padded
    // to -11 and 11, an endless ray along +x gives 11 from x = 0 and 111 from x = -100. From x =
    // 20 the box lies behind, and the result is 0.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float a = lo[i] - 1, b = hi[i] + 1;
        // A ray parallel to these planes never crosses them: it is either outside for good or not
        // limited by this axis, and dividing by so small a number would be meaningless.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < a || origin[i] > b) return 0;
            continue;
        }
        float t1 = (a - origin[i]) / dir[i], t2 = (b - origin[i]) / dir[i];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
    }
    return tmax >= tmin ? tmax : 0;
}

namespace {

// Collects every object whose bounds the ray crosses. Bullet's tree walk reads the inverse
// direction, the signs and the length from the base class, so they must be filled in before
// rayTest.
struct RayCandidates : btBroadphaseRayCallback {
    std::vector<btCollisionObject*>* out;
    RayCandidates(std::vector<btCollisionObject*>* o, const btVector3& dir, float length) : out(o) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // Counted in units of dir, so it is a distance only because dir has unit length.
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* p) override {
        out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

struct AabbCandidates : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out;
    explicit AabbCandidates(std::vector<btCollisionObject*>* o) : out(o) {}
    bool process(const btBroadphaseProxy* p) override {
        out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

// Keeps the nearest hit on one shape. The caller sets shapeWorld first, as normals given in the
// shape's space are turned by it.
struct NearestRay : btCollisionWorld::RayResultCallback {
    btTransform shapeWorld;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : shapeWorld.getBasis() * r.m_hitNormalLocal;
        // Shapes without triangles may pass no shape info; -1 then makes FillTriangleHit leave the
        // hit as it is.
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are near but still apart; those have a positive distance
        // and don't count as overlap.
        if (cp.getDistance() <= 0) hit = true;
        return 0;
    }
};

// How far along the ray from -> to (of the given length) it enters the object's
// broadphase bounds, less a margin: no hit on the object comes before. The bounds
// hold the shape with its margin and the contact threshold, more than the ray
// test's own tolerance.
float EntryDistance(const btCollisionObject& o, const btVector3& from, const btVector3& to, float length) {
    const btBroadphaseProxy* p = o.getBroadphaseHandle();
    // Without bounds to go by, 0 puts the object at the front, so it can't be skipped wrongly.
    if (!p) return 0;
    const btVector3 d = to - from;
    float t0 = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;  // parallel: the broadphase found it inside this slab
        float a = (p->m_aabbMin[i] - from[i]) / d[i], b = (p->m_aabbMax[i] - from[i]) / d[i];
        // Starting from 0 keeps the entry at the origin for a ray that begins inside the bounds.
        // The latest of the three axis entries is where the ray is inside all slabs.
        t0 = std::max(t0, std::min(a, b));
    }
    // For a length of 100 and an entry halfway, 50 less 0.011 gives 49.989.
    return std::max(0.f, std::min(t0, 1.f) * length - (0.01f + 1e-5f * length));
}

// Texture coordinate and barycentric weights of a hit on a triangle mesh.
void FillTriangleHit(const BuiltShape& s, int bulletTriangle, const btTransform& shapeWorld, RaycastHit& h) {
    if (bulletTriangle < 0 || bulletTriangle >= static_cast<int>(s.triangleMap.size())) return;
    btVector3 v[3];
    for (int k = 0; k < 3; ++k) {
        int vi = s.indices[static_cast<size_t>(bulletTriangle) * 3 + k];
        v[k].setValue(s.vertices[vi * 3], s.vertices[vi * 3 + 1], s.vertices[vi * 3 + 2]);
    }
    // The vertices are in the shape's own space, so the world hit point is brought there first.
    btVector3 p = shapeWorld.invXform(ToBt(h.point));
    btVector3 e0 = v[1] - v[0], e1 = v[2] - v[0], ep = p - v[0];
    // Solves ep = w1 * e0 + w2 * e1 by dot products. With e0 = (1, 0, 0), e1 = (0, 1, 0) and ep =
    // (0.25, 0.5, 0), denom is 1 and the weights are w1 = 0.25, w2 = 0.5 and w0 = 0.25.
    float d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1), d20 = ep.dot(e0), d21 = ep.dot(e1);
    float denom = d00 * d11 - d01 * d01;
    // A triangle with next to no area has no usable weights; the hit keeps its defaults.
    if (std::fabs(denom) < 1e-20f) return;
    float w1 = (d11 * d20 - d01 * d21) / denom;
    float w2 = (d00 * d21 - d01 * d20) / denom;
    float w0 = 1 - w1 - w2;
    // Bullet's triangle number counts the built shape's triangles; the map turns it into the
    // number in the source mesh, which the caller and the uv lookup need.
    int src = s.triangleMap[bulletTriangle];
    h.triangleIndex = src;
    h.barycentricCoordinate = Vector3(w0, w1, w2);
    const MeshColliderData* mesh = s.mesh.get();
    if (!mesh || mesh->uv.size() != mesh->vertices.size()) return;
    const auto& tri = mesh->triangles;
    h.textureCoord =
        mesh->uv[tri[src * 3]] * w0 + mesh->uv[tri[src * 3 + 1]] * w1 + mesh->uv[tri[src * 3 + 2]] * w2;
}

}  // namespace

// Finds candidate targets through the broadphase, then tests them one by one. With `all` it
// reports one hit per accepted target, otherwise just the nearest. Candidates and test results
// stay in rayMemo, so repeating the same ray on unchanged geometry costs little, even with another
// mask.
bool Physics3DWorld::Impl::Raycast(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction q,
                                   RaycastHit* hit, std::vector<RaycastHit>* all, const Collider* only) {
    Sync();
    Vector3 dir = Normalized(ray.direction);
    // Written as a negation so that a NaN distance is refused too. The length check refuses a
    // direction that could not be normalized.
    if (!(maxDistance > 0) || Magnitude(dir) < 0.5f) return false;
    float length = ClipLength(ray.origin, dir, maxDistance);
    if (length <= 0) return false;
    bool hitTriggers = q == QueryTriggerInteraction::Collide ||
                       (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    RayMemo& memo = rayMemo;
    // Mask, trigger setting and `only` are not part of the key, because Accept is asked anew on
    // each call and the stored results don't depend on them.
    if (memo.geometry != geometry || memo.from != from || memo.to != to) {
        candidates.clear();
        RayCandidates cb(&candidates, ToBt(dir), length);
        broadphase.rayTest(from, to, cb);
        memo.targets.clear();
        for (auto* obj : candidates) Targets(obj, memo.targets);
        const size_t n = memo.targets.size();
        // State -1 means not tested yet, 0 a miss and 1 a hit.
        memo.results.assign(n, RayResult{-1, 0, -1, btVector3(0, 0, 0)});
        memo.entry.resize(n);
        memo.order.resize(n);
        for (size_t i = 0; i < n; ++i) {
            memo.entry[i] = EntryDistance(*memo.targets[i].object, from, to, length);
            memo.order[i] = static_cast<int>(i);
        }
        // Ties in found order (std::sort: stable_sort would take a buffer each time).
        std::sort(memo.order.begin(), memo.order.end(), [&memo](int x, int y) {
            return memo.entry[x] != memo.entry[y] ? memo.entry[x] < memo.entry[y] : x < y;
        });
        memo.from = from;
        memo.to = to;
        memo.geometry = geometry;
    }
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    // Tests a target the first time it is asked for and remembers the outcome, so targets that are
    // filtered out or lie too far away never cost a shape test.
    auto result = [&](size_t i) -> const RayResult& {
        RayResult& res = memo.results[i];
        if (res.state < 0) {
            const Target& t = memo.targets[i];
            NearestRay r;
            r.shapeWorld = t.world;
            // One-sided triangles like the renderer's; the GJK cast is the more exact one.
            r.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                        btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            btCollisionWorld::rayTestSingle(fromT, toT, t.object, t.shape, t.world, r);
            // A ray that starts inside a solid shape doesn't hit it.
            bool hitIt = r.hasHit() && (r.m_closestHitFraction > 0 || t.rec->built->concave);
            res = {static_cast<signed char>(hitIt ? 1 : 0), r.m_closestHitFraction, r.triangle, r.normal};
        }
        return res;
    };
    auto makeHit = [&](size_t i, const RayResult& res) {
        const Target& t = memo.targets[i];
        RaycastHit h;
        h.distance = res.fraction * length;
        h.point = ray.origin + dir * h.distance;
        h.normal = Normalized(FromBt(res.normal));
        h.collider = t.rec->collider;
        if (t.rec->built->concave) FillTriangleHit(*t.rec->built, res.triangle, t.world, h);
        return h;
    };
    if (!all) {
        // The nearest hit only: targets in the order the ray enters their bounds, up
        // to the first whose bounds start beyond the nearest hit so far. Equal
        // distances go to the target found first, as when all were tested in turn.
        bool any = false;
        float best = 0;
        size_t bestAt = 0;
        for (int k : memo.order) {
            const size_t i = static_cast<size_t>(k);
            // With a hit at 5, a target entered at 6 can't be nearer, and neither can those after
            // it in the order. An entry equal to the best is still tested, as it may win the tie.
            if (any && memo.entry[i] > best) break;
            if (!Accept(memo.targets[i].rec, mask, hitTriggers, only)) continue;
            const RayResult& res = result(i);
            if (res.state == 0) continue;
            float d = res.fraction * length;
            if (!any || d < best || (d == best && i < bestAt)) {
                best = d;
                bestAt = i;
                any = true;
            }
        }
        if (any && hit) *hit = makeHit(bestAt, memo.results[bestAt]);
        return any;
    }
    bool any = false;
    for (size_t i = 0; i < memo.targets.size(); ++i) {
        if (!Accept(memo.targets[i].rec, mask, hitTriggers, only)) continue;
        const RayResult& res = result(i);
        if (res.state == 0) continue;
        RaycastHit h = makeHit(i, res);
        all->push_back(h);
        if (hit && (!any || h.distance < hit->distance)) *hit = h;
        any = true;
    }
    // Sorts the whole vector, including hits that were in it before the call. Equal distances keep
    // their order.
    std::stable_sort(all->begin(), all->end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return any;
}

// Sweeps a sphere and keeps the nearest hit, whose distance is how far the centre travels. It
// fills the shared `targets` rather than the memo's list, so a stored ray stays valid. `hit` is
// written only when something is struck.
bool Physics3DWorld::Impl::SphereCast(const Ray& ray, float radius, float maxDistance, int mask,
                                      QueryTriggerInteraction q, RaycastHit& hit) {
    Sync();
    Vector3 dir = Normalized(ray.direction);
    if (!(maxDistance > 0) || !(radius > 0) || Magnitude(dir) < 0.5f) return false;
    float length = ClipLength(ray.origin, dir, maxDistance);
    if (length <= 0) return false;
    bool hitTriggers = q == QueryTriggerInteraction::Collide ||
                       (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    btVector3 r(radius, radius, radius);
    candidates.clear();
    AabbCandidates cb(&candidates);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    // The box around the whole sweep: from (0, 0, 0) to (10, 0, 0) with radius 1 it spans (-1, -1,
    // -1) to (11, 1, 1). For a slanted sweep it takes in objects far off the path, which the cast
    // below rejects.
    broadphase.aabbTest(lo - r, hi + r, cb);
    targets.clear();
    for (auto* obj : candidates) Targets(obj, targets);
    btSphereShape sphere(radius);
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    bool any = false;
    for (const Target& t : targets) {
        if (!Accept(t.rec, mask, hitTriggers, nullptr)) continue;
        btCollisionWorld::ClosestConvexResultCallback c(from, to);
        btCollisionWorld::objectQuerySingle(&sphere, fromT, toT, t.object, t.shape, t.world, c, 0);
        // A fraction of 0 means the sphere already touches the shape at the start; such shapes are
        // not reported.
        if (!c.hasHit() || c.m_closestHitFraction <= 0) continue;
        float distance = c.m_closestHitFraction * length;
        if (any && distance >= hit.distance) continue;
        hit = RaycastHit{};
        hit.distance = distance;
        hit.point = FromBt(c.m_hitPointWorld);
        hit.normal = Normalized(FromBt(c.m_hitNormalWorld));
        hit.collider = t.rec->collider;
        any = true;
    }
    return any;
}

std::vector<Collider*> Physics3DWorld::Impl::OverlapSphere(const Vector3& center, float radius, int mask,
                                                           QueryTriggerInteraction q) {
    Sync();
    std::vector<std::pair<unsigned, Collider*>> found;
    // A negative or NaN radius finds nothing.
    if (radius >= 0) {
        bool hitTriggers = q == QueryTriggerInteraction::Collide ||
                           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
        btVector3 c = ToBt(center), r(radius, radius, radius);
        candidates.clear();
        AabbCandidates cb(&candidates);
        broadphase.aabbTest(c - r, c + r, cb);
        targets.clear();
        for (auto* obj : candidates) Targets(obj, targets);
        // A tiny floor lets a radius of 0 work as a test of a single point.
        btSphereShape sphere(std::max(radius, 1e-4f));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
        for (const Target& t : targets) {
            if (!Accept(t.rec, mask, hitTriggers, nullptr)) continue;
            // A stand-alone object with just this target's shape and pose, so each piece of a
            // compound is tested by itself. Neither it nor the probe is added to the world.
            btCollisionObject other;
            other.setCollisionShape(const_cast<btCollisionShape*>(t.shape));
            other.setWorldTransform(t.world);
            AnyContact contact;
            world.contactPairTest(&probe, &other, contact);
            if (contact.hit) found.push_back({t.rec->serial, t.rec->collider});
        }
    }
    // Ordering by serial keeps the result independent of the order in which the broadphase finds
    // objects.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Collider*> out;
    for (auto& [serial, c] : found) out.push_back(c);
    return out;
}

}  // namespace engine
