/*
 * Creates and looks up scene objects through the current Scene, and keeps their active state and
 * component list in step with it. With no current scene, creation and lookups give null or an
 * empty list. SetActive stores the object's own flag, then RefreshActive carries the combined
 * result down the transform tree. Attach takes ownership of a component and resets cached lookups
 * before the scene is told.
 */
#include "engine/GameObject.h"

#include "engine/ComponentsEpoch.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) : Object(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* s = Scene::Current();
    if (!s) return nullptr;
    GameObject* go = s->NewObject(std::move(name));
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

GameObject* GameObject::Find(std::string_view name) {
    Scene* s = Scene::Current();
    return s ? s->FindByName(name) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Scene* s = Scene::Current();
    if (!s) return out;
    return s->FindAllWithTag(tag);
}

void GameObject::SetActive(bool on) {
    if (!IsAlive()) return;
    activeSelf_ = on;
    detail::TreeChanged();
    Transform* p = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent the flag is stored, but
    // the object stays inactive in the hierarchy.
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this object only through activeInHierarchy_, so an unchanged value ends
    // the walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    detail::TreeChanged();
    if (Scene* s = Scene::Current()) s->ObjectActivityChanged(this, now);
    // Iterates over a copy, and the check below skips children that died or moved elsewhere during
    // the walk.
    auto kids = transform_->children();
    for (auto* c : kids)
        if (c->IsAlive() && c->parent() == transform_) c->gameObject()->RefreshActive(activeInHierarchy_);
}

namespace {
// Only ever goes up, so comparing with a saved value shows whether a component was attached since.
std::uint64_t componentsEpoch = 0;
}  // namespace

std::uint64_t detail::ComponentsEpoch() {
    return componentsEpoch;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    ++componentsEpoch;
    c->gameObject_ = this;
    c->transform_ = transform_;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    ComponentsChanged();
    if (Scene* s = Scene::Current()) s->ComponentAdded(raw);
}

void GameObject::SendMessage(std::string_view method) {
    bool any = false;
    // The count is fixed up front, so components added by a called method don't get this message.
    auto n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i].get();
        if (!c->IsAlive()) continue;
        if (const MethodTable* t = c->Methods(); t && t->count(std::string(method))) {
            any = true;
            c->CallMethod(method);
        }
    }
    if (!any) Debug::LogWarning(Cat("SendMessage ", method, " has no receiver!"));
}

}  // namespace engine
