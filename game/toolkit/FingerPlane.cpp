/*
 * Finds where a camera ray crosses a plane of constant z; the screen and viewport entries drop the
 * pointer's own z and share FromRay.
 */
#include "game/toolkit/FingerPlane.h"

#include <cmath>

namespace game {

using namespace engine;

bool FingerPlane::FromRay(const Ray& ray, float planeZ, Vector3& out) {
    if (std::fabs(ray.direction.z) < 1e-6f) return false;
    // From z -10 with direction z 0.5 to planeZ 0, t is 20.
    const float t = (planeZ - ray.origin.z) / ray.direction.z;
    out = ray.origin + ray.direction * t;
    // Removes the rounding error, so the point lies exactly on the plane.
    out.z = planeZ;
    return true;
}

bool FingerPlane::FromScreen(const Camera* cam, const Vector3& screen, float planeZ, Vector3& out) {
    return cam && FromRay(cam->ScreenPointToRay({screen.x, screen.y, 0}), planeZ, out);
}

bool FingerPlane::FromViewport(const Camera* cam, const Vector3& viewport, float planeZ, Vector3& out) {
    return cam && FromRay(cam->ViewportPointToRay({viewport.x, viewport.y, 0}), planeZ, out);
}

}  // namespace game
