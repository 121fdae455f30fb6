#pragma once
// Keeps the canvases and layouts of one engine: places root canvases, rebuilds
// layouts (before pointer events and again before drawing, in Phase::Render),
// and lists graphics in drawing order for the renderer and the event system.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;
class CanvasGroup;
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
    RectTransform* rect = nullptr;      // the graphic's rectangle, as the list was made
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
    // The same list, kept: made again only when the object tree, the canvases' order or
    // a canvas group's or nested canvas's settings changed since.
    const std::vector<UIDrawItem>& Items();
    // Raycast targets under the screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screen);
    // The same over a draw list made earlier (nothing may have changed since).
    std::vector<RaycastResult> RaycastAll(const Vector2& screen, const std::vector<UIDrawItem>& items);
    // The topmost of them only (an empty result when none), without looking further down.
    RaycastResult RaycastFirst(const Vector2& screen, const std::vector<UIDrawItem>& items);

  private:
    friend struct UIDrawListMaker;
    // A canvas drawn on its own, with what its place in the order was worked out from.
    struct Unit {
        Canvas* canvas;
        Camera* camera;
        bool overlay;
        int sortingOrder;
        float distance;
        bool operator==(const Unit&) const = default;
    };
    // A setting read while the list was made, besides the tree.
    struct Watched {
        const Canvas* canvas;      // a nested canvas, or
        const CanvasGroup* group;  // a canvas group
        float alpha;
        bool blocks, ignoreParents, overrideSorting;
    };
    template <class F>
    void Raycast(const Vector2& screen, const std::vector<UIDrawItem>& items, bool firstOnly, F&& hit);
    void CurrentUnits(std::vector<Unit>& out) const;
    void SortUnits(std::vector<Unit>& units) const;
    bool ItemsStillGood() const;
    std::vector<UIDrawItem> items_;
    std::vector<Unit> units_, unitsNow_;  // sorted, as the list was made; as they are now (scratch)
    std::vector<Watched> watched_;
    std::uint64_t itemsTree_ = 0;  // 0: no list yet
    Engine& engine_;
    int hook_ = 0;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Component>> layouts_;
    std::vector<GameObject*> layoutObjects_;  // scratch
};

}  // namespace engine
