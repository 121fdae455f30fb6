#pragma once
// Components: lifecycle, coroutines, owned delayed calls, calls by method name.
//
// Lifecycle: Awake then OnEnable at once when created on an active object (an
// inactive object's components get them when first activated; inside a
// BuildScope they wait for the end of the build so builders can set fields first);
// Start once, at the next start point before the first Update or FixedUpdate;
// OnDisable and OnDestroy when destroyed, run at the end of that frame.
// Every call from the engine into a component is guarded: an exception is
// logged with the component's name and the frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class Collider2D;
class Collider;
struct Collision2D;
struct Collision;

using MethodTable = std::unordered_map<std::string, std::function<void(Component&)>>;

template <class T>
std::function<void(Component&)> Method(void (T::*m)()) {
    return [m](Component& c) { (static_cast<T&>(c).*m)(); };
}

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o);  // copies fields, not engine state
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    std::string TypeName() const;  // the class name, for logs

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults mark the component as having no such step, so the scene
    // stops calling it there.
    virtual void Update() { idleSteps_ |= kNoUpdate; }
    virtual void LateUpdate() { idleSteps_ |= kNoLateUpdate; }
    virtual void FixedUpdate() { idleSteps_ |= kNoFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Pointer events on this object's colliders, dispatched before Update to every
    // component of the object. A lifted finger counts as leaving.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}          // after a press that began on this object
    virtual void OnMouseUpAsButton() {}  // released over the object it was pressed on
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseDrag() {}

    // Physics callbacks, queued during the step and delivered after it to every
    // component of the objects involved (and of the body's object for child colliders).
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // A renderer of this object entered or left the camera's view.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Coroutines (stopped when the object becomes inactive or the component dies).
    CoroutineId StartCoroutine(Coroutine co);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Delayed and repeating calls owned by this component; cancelled when it dies.
    // They fire on an inactive or disabled owner too.
    int Invoke(std::function<void()> fn, double delay, bool realtime = false);
    int InvokeRepeating(std::function<void()> fn, double delay, double interval, bool realtime = false);
    void Invoke(std::string_view method, double delay);
    void InvokeRepeating(std::string_view method, double delay, double interval);
    void CancelInvoke();                       // all of this component's calls
    void CancelInvoke(int id);
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Calls by method name go through Methods(); an unknown name logs and does nothing.
    virtual const MethodTable* Methods() const { return nullptr; }
    bool CallMethod(std::string_view name);

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    // Engine-internal: called when the component or its object is destroyed, at once (before
    // OnDisable/OnDestroy at the end of the frame): systems drop it from queries.
    virtual void OnMarkedDestroyed() {}

private:
    friend class GameObject;
    friend class Scene;
    Cloner cloner_ = nullptr;  // how Instantiate copies it
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, noted when attached (it never changes)
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    static constexpr std::uint8_t kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
    std::uint8_t idleSteps_ = 0;
    // The steps no class between T and Component declares, known before the first frame:
    // such components never join those steps' lists. An overloaded or hidden name counts
    // as declared.
    template <class T>
    static constexpr std::uint8_t IdleStepsOf() {
        std::uint8_t idle = 0;
        if constexpr (requires { &T::Update; })
            if (std::is_same_v<decltype(&T::Update), void (Component::*)()>) idle |= kNoUpdate;
        if constexpr (requires { &T::LateUpdate; })
            if (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) idle |= kNoLateUpdate;
        if constexpr (requires { &T::FixedUpdate; })
            if (std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) idle |= kNoFixedUpdate;
        return idle;
    }
};

// dynamic_cast<T*>(c) with the answer remembered per dynamic type: the cast from
// a component's type to T always moves the pointer by the same amount, and a
// failed dynamic_cast costs a walk of the type tree with name compares.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    // A small table per T, indexed by the type's address; a clash just casts again.
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static Slot slots[128];
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    const std::type_info* type = &typeid(*c);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 127];
    if (slot.type == type)
        return slot.offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
    T* t = dynamic_cast<T*>(c);
    slot = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone};
    return t;
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

// Makes a component copyable by Instantiate when its type allows copies.
template <class T>
Component::Cloner MakeCloner() {
    if constexpr (std::is_copy_constructible_v<T>) {
        return [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    } else {
        return nullptr;
    }
}

}  // namespace engine
