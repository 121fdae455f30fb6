#pragma once
// Routes pointers to UI. Each frame in Phase::Pointer (before Update) it reads
// the pointers from its source, raycasts each against the UI (topmost target:
// overlay canvases first, then sortingOrder, then later in the hierarchy; a
// canvas group that doesn't block raycasts or a mask that clips the point
// removes a target) and raises enter/exit, down, up, click (down and up on the
// same handler, no drag started away from it), begin-drag/drag/end-drag.
// A pointer present but neither down, held nor up is a hovering mouse.
// It never blocks collider pointer events: code that cares asks
// IsPointerOverGameObject itself.
#include <functional>
#include <map>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

struct UIPointer {
    int id = 0;
    Vector2 position{0, 0};  // screen pixels
    bool down = false;       // pressed this frame
    bool held = false;
    bool up = false;  // released this frame
};

class EventSystem : public EngineSystem {
  public:
    using PointerSource = std::function<std::vector<UIPointer>()>;

    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    // The current engine's event system (made on first use).
    static EventSystem* current();

    float pixelDragThreshold = 10;

    void SetPointerSource(PointerSource source) { source_ = std::move(source); }
    // One frame of pointer processing (the Phase::Pointer hook calls it with the source's pointers).
    void Process(const std::vector<UIPointer>& pointers);

    // True when this frame's raycast of that pointer (including the frame it is
    // released) hit a UI raycast target.
    bool IsPointerOverGameObject(int pointerId) const;
    bool IsAnyPointerOverGameObject() const;
    // The live state of a pointer, or null.
    const PointerEventData* GetPointerData(int pointerId) const;
    std::vector<RaycastResult> RaycastAll(const Vector2& screen) const;

  private:
    void ProcessPress(PointerEventData& d, GameObject* over, bool pressed, bool released);
    void ProcessDrag(PointerEventData& d);
    void EnterExit(PointerEventData& d, GameObject* newEnter);
    void Release(PointerEventData& d, GameObject* over, bool allowClick);

    Engine& engine_;
    int hook_ = 0;
    PointerSource source_;
    std::map<int, PointerEventData> pointers_;
    std::map<int, bool> over_;
};

}  // namespace engine
