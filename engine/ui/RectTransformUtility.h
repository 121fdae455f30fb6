#pragma once
// Screen points against UI rectangles. cam is the canvas's event camera: null
// for overlay canvases, whose world units are screen pixels.
#include "engine/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
  public:
    // The screen ray for cam (null: straight into the screen at the pixel).
    static Ray ScreenRay(const Vector2& screen, const Camera* cam);
    // Where the ray meets the rectangle's plane, in its local space; false when
    // it misses the plane (edge on, behind the camera, zero scale).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, const Vector2& screen,
                                                   const Camera* cam, Vector2& local);
    // The same for a screen ray made once (ScreenRay) and tried on many rectangles.
    static bool RayToLocalPointInRectangle(const RectTransform* rt, const Ray& ray, Vector2& local);
    static bool RayToWorldPointInRectangle(const RectTransform* rt, const Ray& ray, Vector3& world);
    // False only when the ray surely meets the rectangle's plane away from it (its world
    // bounds, widened well past rounding): a cheap test before the exact local point.
    static bool RayMayHitRectangle(const RectTransform* rt, const Ray& ray);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rt, const Vector2& screen,
                                                   const Camera* cam, Vector3& world);
    static bool RectangleContainsScreenPoint(const RectTransform* rt, const Vector2& screen,
                                             const Camera* cam);
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world);
    // Whether two rectangles' world bounds overlap in x and y (UI "trigger" tests).
    static bool Overlaps(const RectTransform* a, const RectTransform* b);
};

}  // namespace engine
