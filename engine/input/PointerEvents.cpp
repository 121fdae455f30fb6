#include "engine/input/PointerEvents.h"

#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PointerTargets.h"
#include "engine/Scene.h"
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

    GameObject* hit = nullptr;
    if (hovering || up) {
        if (Camera* cam = Camera::main()) {
            PointerHit h;
            if (targets_.Raycast(cam->ScreenPointToRay(Input::mousePosition()), h) && h.object &&
                h.object->IsAlive() && h.object->activeInHierarchy())
                hit = h.object;
        }
    }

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
