/*
 * Turns each frame's pointers into calls on UI handler components. The Phase::Pointer hook takes
 * the pointers from source_ and gives them to Process, which updates the canvases, cancels
 * pointers that disappeared, then raycasts each remaining one and passes the hit object through
 * ProcessPress, EnterExit and ProcessDrag. The state between frames lives in pointers_, one
 * PointerEventData per pointer id, while over_ holds just the latest frame's hits. Handlers are
 * reached through Execute, which runs them under Scene::GuardCall and counts them in handlerCalls
 * so that Process knows when to fetch the draw list again.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

GameObject* ParentObject(GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

template <class H>
bool HasHandler(GameObject* go) {
    for (auto& c : go->components())
        if (c->isActiveAndEnabled() && ComponentCast<H>(c.get())) return true;
    return false;
}

// Calls fn on every active, enabled handler component of go; true when there was one.
// Counts handler calls: game code that ran may have changed what the UI shows.
int handlerCalls = 0;

template <class H, class F>
bool Execute(GameObject* go, const char* what, F&& fn) {
    if (!go || !go->IsAlive()) return false;
    // Collected before any call, because a handler may add or remove components and upset a loop
    // over components().
    std::vector<Component*> targets;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled() && ComponentCast<H>(c.get())) targets.push_back(c.get());
    for (Component* c : targets) {
        if (!c->isActiveAndEnabled()) continue;  // an earlier handler may have changed it
        ++handlerCalls;
        Scene::GuardCall(c, what, [&] { fn(*ComponentCast<H>(c)); });
    }
    return !targets.empty();
}

template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = ParentObject(g))
        if (g->IsAlive() && HasHandler<H>(g)) return g;
    return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, const char* what, F&& fn) {
    // Only the nearest object with the handler gets the event; it is returned so the caller can
    // remember who took it.
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, what, fn);
    return target;
}

bool Contains(const std::vector<Ref<GameObject>>& v, const GameObject* g) {
    return std::any_of(v.begin(), v.end(), [g](const Ref<GameObject>& r) { return r.get() == g; });
}

}  // namespace

namespace {
// Touches when there are any, else the mouse: feeding both would double events.
std::vector<UIPointer> PointersFromInput() {
    std::vector<UIPointer> out;
    const auto& touches = Input::touches();
    if (!touches.empty()) {
        for (const Touch& t : touches) {
            bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            out.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, !ended, ended});
        }
    } else if (Input::mousePresent()) {
        Vector3 m = Input::mousePosition();
        out.push_back({Input::MousePointerId(0), Vector2(m.x, m.y), Input::GetMouseButtonDown(0),
                       Input::GetMouseButton(0), Input::GetMouseButtonUp(0)});
    }
    return out;
}
}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    source_ = PointersFromInput;
    Input::SetPointerOverUIQuery([this](int id) { return IsPointerOverGameObject(id); });
    hook_ = engine_.AddHook(Phase::Pointer, [this] {
        // source_ is read on each run, so a source set later takes effect from the next run, and
        // an empty one pauses processing.
        if (source_) Process(source_());
    });
}

EventSystem::~EventSystem() {
    engine_.RemoveHook(hook_);
    // The query captured this, so it must not outlive the object; the check skips the reset when
    // the engine has no InputSystem.
    if (engine_.FindSystem<InputSystem>()) Input::SetPointerOverUIQuery(nullptr);
}

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? &e->System<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screen) const {
    UISystem* ui = UISystem::Current();
    return ui ? ui->RaycastAll(screen) : std::vector<RaycastResult>{};
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = over_.find(pointerId);
    return it != over_.end() && it->second;
}

bool EventSystem::IsAnyPointerOverGameObject() const {
    return std::any_of(over_.begin(), over_.end(), [](const auto& kv) { return kv.second; });
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::EnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* oldEnter = d.pointerEnter.get();
    // Without an old or a new object there is no common parent to find, so everything still
    // hovered gets its exit. This covers an entered object that was destroyed: its surviving
    // parents are in d.hovered.
    if (!newEnter || !oldEnter) {
        auto hovered = d.hovered;
        d.hovered.clear();
        for (auto& h : hovered)
            if (h)
                Execute<IPointerExitHandler>(h.get(), "OnPointerExit",
                                             [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (oldEnter == newEnter && oldEnter) return;
    // The nearest object above both stays entered.
    GameObject* common = nullptr;
    // Moving from a label to an icon in the same panel makes the panel the common object: the
    // label exits, the icon enters and the panel hears nothing. With no common object both walks
    // go up to the root.
    if (oldEnter)
        for (GameObject* a = oldEnter; a && !common; a = ParentObject(a))
            for (GameObject* b = newEnter; b; b = ParentObject(b))
                if (a == b) {
                    common = a;
                    break;
                }
    if (oldEnter) {
        for (GameObject* g = oldEnter; g && g != common; g = ParentObject(g)) {
            Execute<IPointerExitHandler>(g, "OnPointerExit",
                                         [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            std::erase_if(d.hovered, [g](const Ref<GameObject>& r) { return !r || r.get() == g; });
        }
    }
    d.pointerEnter = newEnter;
    for (GameObject* g = newEnter; g && g != common; g = ParentObject(g)) {
        Execute<IPointerEnterHandler>(g, "OnPointerEnter",
                                      [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        if (!Contains(d.hovered, g)) d.hovered.emplace_back(g);
    }
}

// Ends a press or a cancelled pointer: up, then click, then end drag, with the exits last. Press
// and drag fields stay set until the first three have run, so those handlers can still read them;
// clearing them keeps a later call from repeating the events.
void EventSystem::Release(PointerEventData& d, GameObject* over, bool allowClick) {
    if (GameObject* press = d.pointerPress.get())
        Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& x) { x.OnPointerUp(d); });
    // The click handler is looked up again under the release point, so pressing one button and
    // releasing over another gives no click.
    GameObject* clickHandler = over ? GetEventHandler<IPointerClickHandler>(over) : nullptr;
    if (allowClick && d.eligibleForClick && d.pointerPress && d.pointerPress.get() == clickHandler)
        Execute<IPointerClickHandler>(clickHandler, "OnPointerClick",
                                      [&](IPointerClickHandler& x) { x.OnPointerClick(d); });
    if (d.pointerDrag && d.dragging)
        Execute<IEndDragHandler>(d.pointerDrag.get(), "OnEndDrag",
                                 [&](IEndDragHandler& x) { x.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    EnterExit(d, nullptr);
}

void EventSystem::ProcessPress(PointerEventData& d, GameObject* over, bool pressed, bool released) {
    if (pressed) {
        d.eligibleForClick = true;
        d.delta = {0, 0};
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        // The pointer enters before it presses, as a touch may have had no earlier hovering frame.
        if (d.pointerEnter.get() != over) EnterExit(d, over);
        GameObject* press =
            over ? ExecuteHierarchy<IPointerDownHandler>(over, "OnPointerDown",
                                                         [&](IPointerDownHandler& x) { x.OnPointerDown(d); })
                 : nullptr;
        // An object that takes clicks but not presses is still remembered, or Release would have
        // nothing to match for the click.
        if (!press && over) press = GetEventHandler<IPointerClickHandler>(over);
        double now = Time::unscaledTime;
        d.clickCount =
            press && press == d.pointerPress.get() && now - d.clickTime < 0.3 ? d.clickCount + 1 : 1;
        d.clickTime = now;
        d.pointerPress = press;
        d.rawPointerPress = over;
        // Chosen once at the press and kept, so the drag goes on with this object when the pointer
        // leaves it.
        d.pointerDrag = over ? GetEventHandler<IDragHandler>(over) : nullptr;
        if (d.pointerDrag)
            Execute<IInitializePotentialDragHandler>(
                d.pointerDrag.get(), "OnInitializePotentialDrag",
                [&](IInitializePotentialDragHandler& x) { x.OnInitializePotentialDrag(d); });
    }
    // Not an else: a pointer down and up in one frame gets both halves, and so can still click.
    if (released) Release(d, over, true);
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    if (!d.pointerDrag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        Vector2 moved = d.position - d.pressPosition;
        // Squared lengths avoid a root. With the threshold at 10, a move of (6, 8) gives 100,
        // which is not below 100, so the drag begins.
        if (d.useDragThreshold && glm::dot(moved, moved) < pixelDragThreshold * pixelDragThreshold) return;
        Execute<IBeginDragHandler>(d.pointerDrag.get(), "OnBeginDrag",
                                   [&](IBeginDragHandler& x) { x.OnBeginDrag(d); });
        d.dragging = true;
    }
    // Checked again because OnBeginDrag may have cleared pointerDrag or destroyed its object.
    if (!d.dragging || !d.pointerDrag) return;
    // A drag taken by another object ends the press: no click.
    if (d.pointerPress && d.pointerPress.get() != d.pointerDrag.get()) {
        Execute<IPointerUpHandler>(d.pointerPress.get(), "OnPointerUp",
                                   [&](IPointerUpHandler& x) { x.OnPointerUp(d); });
        d.eligibleForClick = false;
        // Cleared so that Release does not send a second OnPointerUp.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(d.pointerDrag.get(), "OnDrag", [&](IDragHandler& x) { x.OnDrag(d); });
}

void EventSystem::Process(const std::vector<UIPointer>& pointers) {
    UISystem* ui = UISystem::Current();
    // Comes before the raycasts, so they test the rectangles as they are placed this frame.
    if (ui) ui->UpdateCanvases();
    // The kept draw list, looked at again only after a handler ran.
    const std::vector<UIDrawItem>* items = nullptr;
    // handlerCalls starts at 0 and only grows, so -1 makes the first pointer fetch the list.
    int listAt = -1;
    // Rebuilt from this frame's pointers alone; it keeps a released pointer's result after
    // pointers_ has dropped it.
    over_.clear();
    // Pointers that vanished without a release are cancelled: up, end drag, exit; no click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool present = std::any_of(pointers.begin(), pointers.end(),
                                   [&](const UIPointer& p) { return p.id == it->first; });
        if (!present) {
            Release(it->second, nullptr, false);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    for (const UIPointer& p : pointers) {
        auto [it, fresh] = pointers_.try_emplace(p.id);
        PointerEventData& d = it->second;
        d.pointerId = p.id;
        // A new pointer has no earlier position, and a delta from the default one would look like
        // a jump.
        d.delta = fresh ? Vector2(0, 0) : p.position - d.position;
        d.position = p.position;
        if (ui && listAt != handlerCalls) {
            items = &ui->Items();
            listAt = handlerCalls;
        }
        d.pointerCurrentRaycast = ui ? ui->RaycastFirst(p.position, *items) : RaycastResult{};
        GameObject* over = d.pointerCurrentRaycast.gameObject.get();
        over_[p.id] = over != nullptr;

        bool pressed = p.down, released = p.up;
        if (pressed || released || (d.pointerPress || d.pointerDrag) || p.held) {
            ProcessPress(d, over, pressed, released);
            if (!released) {
                // Skipped on release, because Release has already sent the exits and another
                // EnterExit would enter the object again.
                EnterExit(d, over);
                ProcessDrag(d);
            }
        } else {
            EnterExit(d, over);  // hovering mouse
        }
    }
    // Released touches are forgotten; a hovering mouse stays.
    for (const UIPointer& p : pointers)
        if (p.up) pointers_.erase(p.id);
}

}  // namespace engine
