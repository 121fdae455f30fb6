#pragma once
// Keeps the canvases and layouts of one engine: places root canvases, rebuilds
// layouts (before pointer events and again before drawing, in Phase::Render),
// and lists graphics in drawing order for the renderer and the event system.
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

// One graphic as drawn: back to front across all canvases.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas that sorts it (root or override-sorting)
    Camera* camera = nullptr;  // the canvas's event camera; null for overlay
    float alpha = 1;           // canvas groups' alpha
    bool blocksRaycasts = true;
    std::vector<RectTransform*> clips;  // masks above it
};

class UISystem : public EngineSystem {
  public:
    explicit UISystem(Engine& engine);
    ~UISystem() override;
    static UISystem* Current();

    void Register(Canvas* canvas);
    // Objects with a LayoutGroup or ContentSizeFitter.
    void RegisterLayout(Component* layout);

    // Places root canvases, then rebuilds every active layout, parents first.
    void UpdateCanvases();
    std::vector<UIDrawItem> DrawList();
    // Raycast targets under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screen);
    // The same over a draw list made earlier (nothing may have changed since).
    std::vector<RaycastResult> RaycastAll(const Vector2& screen, const std::vector<UIDrawItem>& items);

  private:
    std::vector<Canvas*> SortUnits();
    Engine& engine_;
    int hook_ = 0;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Component>> layouts_;
};

}  // namespace engine
