/*
 * Turns screen points into rays and meets them with the planes of UI rectangles, giving world or
 * local points. The screen-point calls build a ray and pass it to the ray versions, so a caller
 * testing many rectangles can build the ray once and start there. RayMayHitRectangle is a cheap
 * filter on world bounds that avoids the matrix inverse used by the exact test. Output points are
 * written only when a call returns true.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Ray RectTransformUtility::ScreenRay(const Vector2& screen, const Camera* cam) {
    if (cam) return cam->ScreenPointToRay({screen.x, screen.y, 0});
    // Starts far in front of the z = 0 plane, so elements with a moderate z offset still lie ahead
    // of the ray.
    return Ray({screen.x, screen.y, -10000.f}, {0, 0, 1});
}

bool RectTransformUtility::RayToWorldPointInRectangle(const RectTransform* rt, const Ray& ray, Vector3& world) {
    if (!rt || !rt->transform()) return false;
    Transform* t = rt->transform();
    Vector3 n = t->rotation() * kForward;
    float denom = Dot(n, ray.direction);
    // A ray nearly parallel to the plane has no usable meeting point, and dividing by this would
    // blow up.
    if (std::fabs(denom) < 1e-6f) return false;
    float d = Dot(t->position() - ray.origin, n) / denom;
    // The plane lies behind the ray's start.
    if (d < 0) return false;
    world = ray.GetPoint(d);
    return true;
}

bool RectTransformUtility::RayMayHitRectangle(const RectTransform* rt, const Ray& ray) {
    Vector3 world;
    if (!RayToWorldPointInRectangle(rt, ray, world)) return false;
    const Matrix4x4 m = rt->transform()->localToWorldMatrix();
    const Rect r = rt->rect();
    const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    // Sizes can be negative through the size delta, so the half extents take the absolute value.
    const float hw = std::fabs(r.width) * 0.5f, hh = std::fabs(r.height) * 0.5f;
    // Projects the rectangle on each world axis. Width 100 at scale 2, unrotated and centred on x
    // 300, gives extent 100 and margin 0.41, so a hit 101 away is rejected and one 100.2 away goes
    // on to the exact test.
    for (int i = 0; i < 3; ++i) {
        const float centre = m[0][i] * cx + m[1][i] * cy + m[3][i];
        const float extent = std::fabs(m[0][i]) * hw + std::fabs(m[1][i]) * hh;
        // The exact test goes through the inverse matrix: leave it plenty of room.
        const float margin = 1e-3f * (std::fabs(centre) + extent) + 1e-2f;
        const float d = world[i] - centre;
        if (d > extent + margin || d < -(extent + margin)) return false;  // NaN: may hit
    }
    return true;
}

bool RectTransformUtility::RayToLocalPointInRectangle(const RectTransform* rt, const Ray& ray, Vector2& local) {
    Vector3 world;
    if (!RayToWorldPointInRectangle(rt, ray, world)) return false;
    Transform* t = rt->transform();
    // A rectangle scaled to nothing can't be hit.
    if (std::fabs(glm::determinant(t->localToWorldMatrix())) < 1e-20f) return false;
    // The world point goes back through the inverse matrix, which is why a near-zero determinant
    // is turned away first.
    Vector3 p = Vector3(t->worldToLocalMatrix() * Vector4(world, 1.f));
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rt, const Vector2& screen,
                                                              const Camera* cam, Vector3& world) {
    if (!rt || !rt->transform()) return false;
    return RayToWorldPointInRectangle(rt, ScreenRay(screen, cam), world);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rt, const Vector2& screen,
                                                              const Camera* cam, Vector2& local) {
    if (!rt || !rt->transform()) return false;
    return RayToLocalPointInRectangle(rt, ScreenRay(screen, cam), local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt, const Vector2& screen,
                                                        const Camera* cam) {
    Vector2 local;
    // local is set only if the conversion succeeds, so the containment test has to come second.
    return ScreenPointToLocalPointInRectangle(rt, screen, cam, local) && rt->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Compares axis-aligned bounds of the world corners, so rotated rectangles can overlap here
// without their shapes touching. Rectangles that only share an edge don't count.
bool RectTransformUtility::Overlaps(const RectTransform* a, const RectTransform* b) {
    if (!a || !b) return false;
    Vector3 ca[4], cb[4];
    a->GetWorldCorners(ca);
    b->GetWorldCorners(cb);
    auto bounds = [](const Vector3* c, Vector2& lo, Vector2& hi) {
        lo = hi = {c[0].x, c[0].y};
        for (int i = 1; i < 4; ++i) {
            lo = glm::min(lo, Vector2(c[i].x, c[i].y));
            hi = glm::max(hi, Vector2(c[i].x, c[i].y));
        }
    };
    Vector2 alo, ahi, blo, bhi;
    bounds(ca, alo, ahi);
    bounds(cb, blo, bhi);
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}

}  // namespace engine
