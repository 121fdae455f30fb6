/*
 * Creates canvases and, for a root canvas in a screen-space mode, computes the rectangle, pose and
 * scale that fill the screen or the camera's view. Create and Awake both call UpdatePlacement,
 * which goes from pixel size to scale factor to canvas size, then to the transform. The queries
 * walk up the parents or read renderMode and worldCamera afresh, so they cache nothing.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

Canvas* Canvas::Create(std::string name, RenderMode mode, Component* parent) {
    RectTransform* rt = RectTransform::Create(std::move(name), parent);
    auto* c = rt->gameObject()->AddComponent<Canvas>();
    c->renderMode = mode;
    // Runs after renderMode is set, since a placement made during AddComponent would have used the
    // default mode.
    c->UpdatePlacement();
    return c;
}

void Canvas::Awake() {
    if (UISystem* ui = UISystem::Current()) ui->Register(this);
    UpdatePlacement();
}

RectTransform* Canvas::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Keeps going past the first canvas found, so the topmost one wins; with none above it, the
    // canvas is its own root.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isOverlay() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ||
           (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera);
}

Camera* Canvas::eventCamera() const {
    if (isOverlay()) return nullptr;
    if (worldCamera) return worldCamera.get();
    return Camera::main();
}

void Canvas::UpdatePlacement() {
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    float w = cam ? cam->pixelWidth() : static_cast<float>(Screen::width);
    float h = cam ? cam->pixelHeight() : static_cast<float>(Screen::height);
    if (w <= 0 || h <= 0) return;
    float s = scaleFactor;
    if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        s = scaler->ScaleFor(w, h);
    // Written as !(s > 0) so that NaN is caught too; a zero would otherwise divide the size below.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    applied_ = s;
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->anchorMin() != Vector2(0, 0) || rt->anchorMax() != Vector2(0, 0)) rt->SetAnchors({0, 0}, {0, 0});
    Vector2 size{w / s, h / s};
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

    Transform* t = transform();
    Vector3 pos;
    Quaternion rot = QuatIdentity();
    float unit = s;  // world units per canvas unit
    if (cam) {
        Transform* ct = cam->transform();
        rot = ct->rotation();
        pos = ct->position() + ct->forward() * planeDistance;
        float worldHeight = cam->orthographic
                                ? 2 * cam->orthographicSize
                                : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // World units per pixel times pixels per canvas unit. With orthographicSize 5, h 1000 and
        // s 2 this is 10 / 1000 * 2 = 0.02, so the 500 units of height span 10 world units.
        unit = worldHeight / h * s;
    } else {
        pos = {w * 0.5f, h * 0.5f, 0};
    }
    t->SetPositionAndRotation(pos, rot);
    Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : kOne3;
    // Dividing by the parent's scale cancels it, so the canvas keeps its world size; a near-zero
    // parent scale leaves the value undivided.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    t->localScale = {div(unit, parentScale.x), div(unit, parentScale.y), div(unit, parentScale.z)};
}

void Canvas::ForceUpdateCanvases() {
    if (UISystem* ui = UISystem::Current()) ui->UpdateCanvases();
}

}  // namespace engine
