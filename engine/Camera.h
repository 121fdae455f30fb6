#pragma once
// Cameras look along their +z. Screen points are pixels with the origin at the
// bottom left; viewport points run 0..1; the z of a screen point is the distance
// in world units in front of the camera.
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Material;

class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5.f;  // half the view height in world units
    float fieldOfView = 60.f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0;  // cameras draw in depth order
    int cullingMask = ~0;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    bool clearDepthOnly = false;
    Rect rect{0, 0, 1, 1};  // normalised viewport rectangle
    // Full-screen image effect run on the frame this camera drew (RGBA8, row 0 at the bottom).
    std::function<void(unsigned char* rgba, int width, int height)> imageEffect;
    // Then the picture drawn through this material's image pass (renderer/ShaderEffects.h).
    std::shared_ptr<Material> imageEffectMaterial;

    // The first enabled, active camera tagged "MainCamera".
    static Camera* main();
    static std::vector<Camera*> allCameras();

    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;

    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // For renderers: view (world to camera, left-handed) and projection to clip space.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

private:
    // Camera-space point at distance z through the viewport point.
    Vector3 CameraSpacePoint(const Vector3& viewport) const;
};

}  // namespace engine
