#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components.
// The scene owns every object; hold them through Ref<GameObject>.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/TreeVersion.h"

namespace engine {

namespace detail {
inline int NextTypeId() {
    static int next = 0;
    return ++next;
}
// A small number per type, handed out on first use.
template <class T>
int TypeIdOf() {
    static const int id = NextTypeId();
    return id;
}
}  // namespace detail

class GameObject : public Object {
public:
    // Creates an active object at the scene root (or under parent, at its origin).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // First active object with that name; "a/b" paths start at a root object.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        c->cloner_ = MakeCloner<T>();
        c->idleSteps_ |= Component::IdleStepsOf<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // The first live component of type T (or derived from it). Answers are
    // remembered per type until a component is added or destroyed.
    template <class T>
    T* GetComponent() const {
        const int id = detail::TypeIdOf<T>();
        for (const auto& e : lookup_)
            if (e.type == id) return static_cast<T*>(e.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) {
                    found = t;
                    break;
                }
        // Kept in the object itself, so a lookup reads no other memory; when all slots
        // are taken the oldest answer goes.
        lookup_[nextLookup_] = {id, found};
        nextLookup_ = (nextLookup_ + 1) % kLookups;
        return found;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : transform_->children())
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component that has it; logs when none does.
    void SendMessage(std::string_view method);

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* ch : transform_->children())
            ch->gameObject()->CollectInChildren(out, includeInactive);
    }
    void RefreshActive(bool parentActive);
    void ComponentsChanged() const {
        for (auto& e : lookup_) e = {};
        detail::TreeChanged();
    }

    struct Lookup {
        int type = 0;
        void* found = nullptr;  // a T*, null when the object has none
    };
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    static constexpr int kLookups = 6;
    mutable Lookup lookup_[kLookups] = {};  // type 0: free (type ids start at 1)
    mutable int nextLookup_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

}  // namespace engine
