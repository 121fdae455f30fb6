#pragma once
// A canvas: the root of a UI tree. A root screen-space canvas sizes and places
// its RectTransform every frame (before pointer events and before drawing):
// Overlay puts one canvas unit at (scale) screen pixels with the lower-left
// corner at pixel (0, 0); ScreenSpaceCamera puts the canvas planeDistance in
// front of worldCamera, filling its view (without a camera it acts as Overlay);
// WorldSpace leaves the rectangle where the scene put it. Overlay canvases draw
// and take pointers above the others; then higher sortingOrder wins, then later
// objects in the hierarchy.
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  public:
    // An object with a RectTransform and a Canvas, already sized.
    static Canvas* Create(std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay,
                          Component* parent = nullptr);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;  // a nested canvas that sorts on its own
    float referencePixelsPerUnit = 100;
    float scaleFactor = 1;  // used when there is no enabled CanvasScaler

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Null for overlay (and camera mode without a camera); world canvases fall back to the main camera.
    Camera* eventCamera() const;
    bool isOverlay() const;
    float appliedScaleFactor() const { return applied_; }
    RectTransform* rectTransform() const;

    // Sizes and places every root canvas, then rebuilds layouts.
    static void ForceUpdateCanvases();
    void UpdatePlacement();

    void Awake() override;

  private:
    float applied_ = 1;
};

}  // namespace engine
