#include "engine/input/PointerEvents.h"

#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PointerTargets.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"

namespace engine {

PointerEvents::PointerEvents(Engine& engine) : engine_(engine), targets_(engine.System<PointerTargets>()) {
    hook_ = engine.AddHook(Phase::Pointer, [this] { Dispatch(); });
}

PointerEvents::~PointerEvents() {
    engine_.RemoveHook(hook_);
}

void PointerEvents::Dispatch() {
    const bool held = Input::GetMouseButton(0);
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const bool hovering = Input::mousePresent() || held;

    GameObject* hit = hovering || up ? HitUnderPointer() : nullptr;

    if (down) {
        pressed_ = hit;
        Send(hit, &Component::OnMouseDown, "OnMouseDown");
    } else if (!held && pressed_) {
        Ref<GameObject> released = pressed_;
        pressed_.reset();
        // A touch the system took away is no click.
        bool canceled = Input::touchCount() > 0 && Input::touches()[0].phase == TouchPhase::Canceled;
        if (hit == released.get() && !canceled)
            Send(released.get(), &Component::OnMouseUpAsButton, "OnMouseUpAsButton");
        Send(released.get(), &Component::OnMouseUp, "OnMouseUp");
    } else if (held && pressed_) {
        Send(pressed_.get(), &Component::OnMouseDrag, "OnMouseDrag");
    }

    GameObject* now = hovering ? hit : nullptr;
    if (now != over_.get()) {
        GameObject* before = over_.get();
        over_ = now;
        Send(before, &Component::OnMouseExit, "OnMouseExit");
        Send(now, &Component::OnMouseEnter, "OnMouseEnter");
    }
    Send(now, &Component::OnMouseOver, "OnMouseOver");
}

GameObject* PointerEvents::HitUnderPointer() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    cameras_.clear();
    // Collected through the predicate search so a held finger allocates nothing.
    scene->FindObjectOfType<Camera>([this](Camera* c) {
        if (c->enabled()) cameras_.push_back(c);
        return false;
    });
    // Highest depth first, equal depths in scene order (a stable insertion sort: there
    // are a few cameras, and std::stable_sort would allocate its buffer every frame).
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth < cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);
    const Vector3 mouse = Input::mousePosition();
    for (Camera* cam : cameras_) {
        const Rect& r = cam->rect;
        const Vector2 at{mouse.x / static_cast<float>(Screen::width), mouse.y / static_cast<float>(Screen::height)};
        if (at.x < r.xMin() || at.x > r.xMax() || at.y < r.yMin() || at.y > r.yMax()) continue;
        PointerHit h;
        if (!targets_.Raycast(cam->ScreenPointToRay(mouse), h) || !h.object) continue;
        if (!h.object->IsAlive() || !h.object->activeInHierarchy()) continue;
        if ((cam->cullingMask & (1 << h.object->layer)) == 0) continue;  // this camera doesn't see it
        return h.object;
    }
    return nullptr;
}

void PointerEvents::Send(GameObject* target, void (Component::*handler)(), const char* name) {
    if (!target || !target->IsAlive() || !target->activeInHierarchy()) return;
    // Handlers may add or destroy components; walk a snapshot of handles. The
    // snapshots are kept per nesting depth (a handler may send again), so a held
    // finger allocates nothing per frame.
    static std::vector<std::vector<Ref<Component>>> snapshots;
    static size_t depth = 0;
    const size_t d = depth;
    if (snapshots.size() <= d) snapshots.resize(d + 1);
    snapshots[d].clear();
    for (auto& c : target->components()) snapshots[d].emplace_back(c.get());
    ++depth;
    // Indexed: a nested send may grow the outer list of snapshots.
    for (size_t i = 0; i < snapshots[d].size(); ++i) {
        Component* c = snapshots[d][i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Scene::GuardCall(c, name, [&] { (c->*handler)(); });
    }
    --depth;
    snapshots[d].clear();
}

}  // namespace engine
