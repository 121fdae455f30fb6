#pragma once
// Where the finger points in a toy's drag plane: the camera's ray under the pointer
// meets the plane z = planeZ. Bodies that follow the finger (the money gun, a held
// stone) aim there, so they stay under the finger with a perspective camera too.
#include "engine/Camera.h"
#include "engine/Math.h"

namespace game {

class FingerPlane {
public:
    // False (out untouched) without a camera or when the ray runs along the plane.
    static bool FromScreen(const engine::Camera* cam, const engine::Vector3& screen, float planeZ,
                           engine::Vector3& out);
    static bool FromViewport(const engine::Camera* cam, const engine::Vector3& viewport, float planeZ,
                             engine::Vector3& out);
    static bool FromRay(const engine::Ray& ray, float planeZ, engine::Vector3& out);
};

}  // namespace game
