#pragma once
// Pointer events on colliders, sent in the Pointer phase (after the fixed
// steps, before Update) to every enabled component of the hit collider's object.
// The pointer is mouse button 0 at Input::mousePosition() (a finger on phones),
// cast into PointerTargets through each enabled camera whose viewport holds it,
// the highest depth first: the first camera that sees a collider (its layer in the
// camera's culling mask) under the pointer gives the hit, so a toy's own camera
// over the shell's picks its colliders.
//
// Per frame, in this order:
//   button: OnMouseDown when button 0 goes down over an object (it becomes the
//           pressed object); OnMouseDrag on it each later frame while held;
//           at release OnMouseUpAsButton when still over it (not for a
//           canceled touch), then OnMouseUp (wherever the release happens);
//   hover:  OnMouseExit / OnMouseEnter when the object under the pointer changes,
//           OnMouseOver each frame it is over one (the enter frame too).
// Without a real mouse the pointer only exists while a finger is down: a lifted
// finger counts as leaving (exit in the frame the touch ends, after the up).
// UI does not block these events.
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Camera;
class Component;
class PointerTargets;

class PointerEvents : public EngineSystem {
  public:
    explicit PointerEvents(Engine& engine);
    ~PointerEvents() override;

    void Dispatch();

  private:
    GameObject* HitUnderPointer();
    static void Send(GameObject* target, void (Component::*handler)(), const char* name);

    Engine& engine_;
    PointerTargets& targets_;
    int hook_ = 0;
    Ref<GameObject> pressed_;
    Ref<GameObject> over_;
    std::vector<Camera*> cameras_;  // reused each frame
};

}  // namespace engine
