#pragma once
// The one scene: owns every object, runs lifecycles, coroutines and delayed calls,
// copies subtrees (Instantiate) and builds prefabs.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// While a BuildScope lives, new components wait for Awake/OnEnable until the
// outermost scope ends, so a builder can set their fields first.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

class Scene {
public:
    Scene();
    ~Scene();
    static Scene* Current() { return current_; }

    // Lifecycle phases, called by the engine's frame loop.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunCoroutines();
    void RunEndOfFrame();
    void RunTimers();
    void FinishFrame();  // OnDisable/OnDestroy of the destroyed, then free them
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focus);
    void ApplicationQuit();

    // Calls game code, logging an exception with the component's name.
    static void Guard(Component* c, const char* what, const std::function<void()>& fn);
    template <class F>
    static void GuardCall(Component* c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(c, what, e.what());
        } catch (...) {
            LogException(c, what, "unknown exception");
        }
    }

    void Destroy(Object* obj, double delay = 0);
    void DestroyImmediateAll();  // tear down everything (engine shutdown)

    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject* original, const Vector3& pos, const Quaternion& rot,
                            Transform* parent = nullptr);
    // Builds a registered prefab ("Scene/BIA"); null and a log line when unknown.
    GameObject* InstantiatePrefab(std::string_view path, const Vector3& pos = kZero3,
                                  const Quaternion& rot = QuatIdentity(), Transform* parent = nullptr);

    // Queries skip destroyed objects.
    GameObject* FindByName(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const auto& list = OfType<T>();
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->IsAlive() && (includeInactive || c->gameObject()->activeInHierarchy()))
                return ComponentCast<T>(c);
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        const auto& list = OfType<T>();
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->IsAlive() && (includeInactive || c->gameObject()->activeInHierarchy()))
                out.push_back(ComponentCast<T>(c));
        }
        return out;
    }
    // The first active one for which pred holds, without making a list.
    template <class T, class Pred>
    T* FindObjectOfType(Pred&& pred) const {
        const auto& list = OfType<T>();
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c->IsAlive() && c->gameObject()->activeInHierarchy())
                if (auto* t = ComponentCast<T>(c); t && pred(t)) return t;
        }
        return nullptr;
    }
    std::vector<GameObject*> RootObjects() const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;  // active objects
    int ObjectCount() const;  // live objects
    int CoroutineCount(const Component* owner = nullptr) const;
    int TimerCount(const Component* owner = nullptr) const;

    // Engine-internal (GameObject and Component call these).
    GameObject* NewObject(std::string name);
    void ComponentAdded(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void ObjectActivityChanged(GameObject* go, bool nowActive);
    CoroutineId StartCoroutine(Component* owner, Coroutine co);
    void StopCoroutine(Component* owner, CoroutineId id);
    void StopCoroutines(const Component* owner);
    int AddTimer(Component* owner, std::function<void()> fn, double delay, double interval, bool realtime,
                 std::string method);
    void CancelTimers(const Component* owner, int id = 0, std::string_view method = {});
    bool HasTimers(const Component* owner, std::string_view method = {}) const;
    bool building() const { return buildDepth_ > 0; }
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

private:
    struct Task;
    struct Timer;
    static void LogException(Component* c, const char* what, const char* message);
    void MarkDestroyed(GameObject* go);
    void MarkDestroyed(Component* c);
    void StepTask(Task& t, bool endOfFrame);
    void CloneTree(const GameObject* src, Transform* parent, std::unordered_map<const Object*, Object*>& map,
                   std::vector<std::pair<const Component*, Component*>>& comps);
    void ActivateTree(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // components_ filtered by type, made again on the first search after it changed.
    struct OfTypeList {
        int type;
        std::uint64_t madeAt;
        std::vector<Component*> list;
    };
    mutable std::vector<std::unique_ptr<OfTypeList>> ofType_;  // stable while a search runs game code
    std::uint64_t componentsVersion_ = 1;
    template <class T>
    const std::vector<Component*>& OfType() const {
        const int id = detail::TypeIdOf<T>();
        OfTypeList* e = nullptr;
        for (auto& x : ofType_)
            if (x->type == id) e = x.get();
        if (!e) e = ofType_.emplace_back(new OfTypeList{id, 0, {}}).get();
        if (e->madeAt != componentsVersion_) {
            e->list.clear();
            for (Component* c : components_)
                if (ComponentCast<T>(c)) e->list.push_back(c);
            e->madeAt = componentsVersion_;
        }
        return e->list;
    }
    // Per step (Update, LateUpdate, FixedUpdate): components_ less those found to have none.
    std::vector<Component*> stepping_[3];
    void RunStep(int step, void (Component::*call)(), const char* label);
    std::vector<Component*> startQueue_;
    std::vector<Component*> awakeQueue_;  // waiting for the end of a build
    std::vector<GameObject*> deadObjects_;
    std::vector<Component*> deadComponents_;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<std::unique_ptr<Timer>> timers_;
    CloneContext* cloning_ = nullptr;
    int buildDepth_ = 0;
    int nextCoroutine_ = 1;
    int nextTimer_ = 1;
    bool anyDead_ = false;
    static inline Scene* current_ = nullptr;
};

// Convenience forms over the current scene.
void Destroy(Object* obj, double delay = 0);
template <class T>
void Destroy(const Ref<T>& r, double delay = 0) {
    if (auto* p = r.get()) Destroy(static_cast<Object*>(p), delay);
}
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& pos, const Quaternion& rot,
                        Transform* parent = nullptr);
// Copies the component's object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* component, const Vector3& pos, const Quaternion& rot, Transform* parent = nullptr)
    requires std::is_base_of_v<Component, T>
{
    GameObject* copy = Instantiate(component->gameObject(), pos, rot, parent);
    if (!copy) return nullptr;
    auto comps = component->gameObject()->template GetComponents<T>();
    auto mine = copy->template GetComponents<T>();
    for (size_t i = 0; i < comps.size() && i < mine.size(); ++i)
        if (comps[i] == component) return mine[i];
    return nullptr;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Scene::Current() ? Scene::Current()->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Scene::Current() ? Scene::Current()->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
