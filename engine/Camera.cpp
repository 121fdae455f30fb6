/*
 * Finds the cameras of the current scene and converts points between world, viewport and screen
 * space, besides building rays and matrices. Conversions between world and screen pass through
 * viewport space, so the offset and size of rect matter in one pair of methods. CameraSpacePoint
 * undoes the projection and WorldToViewportPoint applies it, so a change to one needs the matching
 * change in the other. Nothing is stored between calls: the transform, lens fields and Screen size
 * are read afresh.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace engine {

Camera* Camera::main() {
    Scene* s = Scene::Current();
    if (!s) return nullptr;
    return s->FindObjectOfType<Camera>(
        [](Camera* c) { return c->enabled() && c->gameObject()->CompareTag("MainCamera"); });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (Scene* s = Scene::Current())
        for (auto* c : s->FindObjectsOfType<Camera>())
            if (c->enabled()) out.push_back(c);
    // A stable sort keeps cameras of equal depth in the order the scene returned them, so their
    // drawing order doesn't flicker.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::pixelWidth() const { return Screen::width * rect.width; }
float Camera::pixelHeight() const { return Screen::height * rect.height; }
float Camera::aspect() const {
    float h = pixelHeight();
    return h > 0 ? pixelWidth() / h : 1.f;
}

Vector3 Camera::CameraSpacePoint(const Vector3& v) const {
    float nx = v.x * 2.f - 1.f, ny = v.y * 2.f - 1.f;
    if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The point at distance 1 is scaled by z. With a field of view of 60, aspect 1 and viewport
    // (1, 0.5) at z = 10, this gives (0.577 * 10, 0, 10).
    return Vector3(nx * t * aspect(), ny * t, 1.f) * v.z;
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Transform* t = transform();
    return t->position() + t->rotation() * CameraSpacePoint(viewport);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    float w = pixelWidth(), h = pixelHeight();
    return {w > 0 ? (s.x - rect.x * Screen::width) / w : 0, h > 0 ? (s.y - rect.y * Screen::height) / h : 0, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * pixelWidth() + rect.x * Screen::width, v.y * pixelHeight() + rect.y * Screen::height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Transform* t = transform();
    Vector3 c = glm::inverse(t->rotation()) * (p - t->position());
    if (orthographic) {
        float hw = orthographicSize * aspect(), hh = orthographicSize;
        return {(c.x / hw + 1.f) * 0.5f, (c.y / hh + 1.f) * 0.5f, c.z};
    }
    float tn = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Keeps the division finite for a point level with the camera. The returned z is still the
    // true distance, negative behind the camera.
    float z = std::fabs(c.z) > 1e-6f ? c.z : 1e-6f;
    return {(c.x / (z * tn * aspect()) + 1.f) * 0.5f, (c.y / (z * tn) + 1.f) * 0.5f, c.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Transform* t = transform();
    Vector3 nearPoint = CameraSpacePoint(Vector3(viewport.x, viewport.y, nearClipPlane));
    // Orthographic rays all run parallel to the view axis and differ in origin; perspective rays
    // fan out from the camera through the near plane.
    Vector3 dir = orthographic ? kForward : nearPoint;
    return Ray(t->position() + t->rotation() * nearPoint, t->rotation() * dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    // Scale is left out, so a scaled camera object doesn't distort the view.
    Matrix4x4 world = glm::translate(Matrix4x4(1.f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(world);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float hw = orthographicSize * aspect(), hh = orthographicSize;
        return glm::orthoLH_NO(-hw, hw, -hh, hh, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
