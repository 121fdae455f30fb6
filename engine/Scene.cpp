/*
 * Runs a scene's objects from creation to destruction: waking, per-frame steps, coroutines,
 * timers, copies and searches. objects_ owns the game objects, which own their components, while
 * the scene's other component lists hold raw pointers. Destroying therefore only marks things
 * dead, and FinishFrame later runs the closing hooks, purges those lists and frees the memory. A
 * new component is woken by ActivateComponent and passes RunStarts before the step phases call it.
 * Lifecycle hooks and timer calls go through GuardCall, so a throwing one is logged and the phase
 * goes on.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {

using Handle = std::coroutine_handle<Coroutine::promise_type>;

// Owns the root frame and, through the child links, the awaited ones. The shared ownerLife can
// still be read after the component is freed.
struct Scene::Task {
    int id;
    Component* owner;
    std::shared_ptr<Life> ownerLife;
    Handle root;
    bool stopped = false;
    // True while StepTask is inside this task. RunCoroutines and FinishFrame then leave it in
    // tasks_, since destroying a coroutine frame that is executing is undefined behaviour.
    bool running = false;
    bool done = false;
    ~Task() {
        // Innermost frames first.
        std::vector<Handle> chain;
        // The child links live in the promises, so they are read out before any frame goes. If A
        // awaits B and B awaits C, the vector holds A, B, C and the loop below destroys C, B, A.
        for (Handle h = root; h; h = h.promise().child) chain.push_back(h);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
    }
};

struct Scene::Timer {
    int id;
    Component* owner;  // null for delayed destroys
    // Token of the owner or, for a delayed destroy, of the target; once that is dead the timer
    // lapses.
    std::shared_ptr<Life> life;
    Object* target = nullptr;  // delayed destroy
    double due;
    // Negative fires once, 0 fires on every RunTimers pass once due, above 0 is the period.
    double interval;
    bool realtime;
    std::function<void()> fn;
    std::string method;
    bool cancelled = false;
};

BuildScope::BuildScope() {
    if (auto* s = Scene::Current()) s->BeginBuild();
}
BuildScope::~BuildScope() {
    if (auto* s = Scene::Current()) s->EndBuild();
}

Scene::Scene() { current_ = this; }

Scene::~Scene() {
    // Runs while this scene is still current, so OnDisable and OnDestroy hooks that call the free
    // functions below can reach it.
    DestroyImmediateAll();
    if (current_ == this) current_ = nullptr;
}

void Scene::LogException(Component* c, const char* what, const char* message) {
    std::string who = c ? c->TypeName() : "?";
    std::string obj = c && c->gameObject() ? c->gameObject()->name : "";
    Debug::LogError(Cat("Exception in ", who, ".", what, " on '", obj, "': ", message));
}

void Scene::Guard(Component* c, const char* what, const std::function<void()>& fn) { GuardCall(c, what, fn); }

GameObject* Scene::NewObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    // Wired up by hand without ComponentAdded, so the transform is in neither components_ nor the
    // step lists. awoken_ is preset because ObjectActivityChanged walks it too and would otherwise
    // call Awake.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    t->transform_ = t.get();
    t->awoken_ = true;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    raw->ComponentsChanged();
    return raw;
}

void Scene::ComponentAdded(Component* c) {
    if (!c->gameObject()->IsAlive()) {
        // Added to an object being destroyed: it dies with it, unseen.
        c->MarkDead();
        c->gameObject()->ComponentsChanged();
        return;
    }
    components_.push_back(c);
    ++componentsVersion_;
    // Bit 0 stands for Update, 1 for LateUpdate, 2 for FixedUpdate, and a set bit means nothing to
    // call. With idleSteps_ 5 (binary 101) the component joins only the LateUpdate list.
    for (int step = 0; step < 3; ++step)
        if (!(c->idleSteps_ & (1u << step))) stepping_[step].push_back(c);
    if (buildDepth_ > 0) {
        awakeQueue_.push_back(c);
        return;
    }
    if (c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Components may build more while they wake: take turns until none is left.
    while (!awakeQueue_.empty()) {
        // Moved out first because an Awake with a BuildScope of its own re-enters EndBuild, which
        // then drains only what that inner build queued.
        auto queue = std::move(awakeQueue_);
        awakeQueue_.clear();
        for (auto* c : queue)
            if (c->IsAlive() && c->gameObject()->activeInHierarchy()) ActivateComponent(c);
    }
}

// Can be called repeatedly: Awake runs once in a lifetime, OnEnable once per enabled spell, and
// each flag is set before its hook so that re-entry does not repeat it. A disabled component still
// gets Awake, while OnEnable and Start wait for a later call.
void Scene::ActivateComponent(Component* c) {
    if (!c->IsAlive()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        GuardCall(c, "Awake", [&] { c->Awake(); });
    }
    // Checked again because Awake may have destroyed, disabled or deactivated the component, or
    // already had it enabled.
    if (!c->IsAlive() || !c->enabled_ || c->enableCalled_ || !c->gameObject()->activeInHierarchy()) return;
    c->enableCalled_ = true;
    GuardCall(c, "OnEnable", [&] { c->OnEnable(); });
    if (!c->started_ && !c->startQueued_ && c->IsAlive()) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void Scene::DeactivateComponent(Component* c) {
    // OnDisable only answers an OnEnable that was made. A pending Start stays queued for RunStarts
    // to judge.
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    GuardCall(c, "OnDisable", [&] { c->OnDisable(); });
}

void Scene::ObjectActivityChanged(GameObject* go, bool nowActive) {
    auto& comps = go->components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsAlive()) continue;
        if (nowActive) {
            // Inside a build, components not yet awake wake at the end of it.
            if (buildDepth_ == 0 || c->awoken_) ActivateComponent(c);
        } else {
            DeactivateComponent(c);
            // Deactivation ends coroutines for good, as stopped is never reset; timers are not
            // touched and keep firing.
            StopCoroutines(c);
        }
        // A hook may have destroyed the object or switched it back, and going on would apply the
        // outdated state to the rest.
        if (!go->IsAlive() || go->activeInHierarchy() != nowActive) return;
    }
}

// ---- frame phases ----

void Scene::RunStarts() {
    if (startQueue_.empty()) return;
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto* c : queue) {
        // Cleared even when the component is skipped, since ActivateComponent queues only those
        // without the flag and could otherwise never queue it again.
        c->startQueued_ = false;
        if (!c->IsAlive() || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        GuardCall(c, "Start", [&] { c->Start(); });
    }
}

void Scene::RunStep(int step, void (Component::*call)(), const char* label) {
    auto& list = stepping_[step];
    const std::uint8_t idle = static_cast<std::uint8_t>(1u << step);
    bool shed = false;
    // Components added meanwhile wait for the next frame.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabled_ && c->IsAlive() && c->gameObject_->activeInHierarchy_ && !(c->idleSteps_ & idle)) {
            GuardCall(c, label, [c, call] { (c->*call)(); });
            shed = shed || (c->idleSteps_ & idle);
        }
    }
    // Drops components that turned out to have nothing for this step. Erasing inside the loop
    // would shift the indexes and leave n too large.
    if (shed) std::erase_if(list, [idle](Component* c) { return (c->idleSteps_ & idle) != 0; });
}

void Scene::RunUpdate() { RunStep(0, &Component::Update, "Update"); }
void Scene::RunLateUpdate() { RunStep(1, &Component::LateUpdate, "LateUpdate"); }
void Scene::RunFixedUpdate() { RunStep(2, &Component::FixedUpdate, "FixedUpdate"); }

void Scene::ApplicationPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->IsAlive() && c->isActiveAndEnabled()) GuardCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Scene::ApplicationFocus(bool focus) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->IsAlive() && c->isActiveAndEnabled()) GuardCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focus); });
    }
}

void Scene::ApplicationQuit() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->IsAlive() && c->awoken_) GuardCall(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
}

// ---- coroutines ----

CoroutineId Scene::StartCoroutine(Component* owner, Coroutine co) {
    Handle h = co.Release();
    if (!h) return {};
    auto task = std::make_unique<Task>();
    task->id = nextCoroutine_++;
    task->owner = owner;
    task->ownerLife = owner->LifeToken();
    task->root = h;
    Task* raw = task.get();
    // Listed before its first step, so code run by the routine can already stop or count it. That
    // step runs at once, inside StartCoroutine.
    tasks_.push_back(std::move(task));
    int id = raw->id;
    StepTask(*raw, false);
    return {id};
}

// Advances one task as far as it can go now. Each turn finds the innermost awaited routine, tests
// its wait and resumes it. If A awaits B and B waits a frame, one step runs both up to that wait;
// a step in the next frame finishes B and carries on with A.
void Scene::StepTask(Task& t, bool endOfFrame) {
    if (t.done || t.stopped || !t.ownerLife->alive) return;
    t.running = true;
    bool resumeParent = false;
    for (;;) {
        // The innermost awaited routine runs; its parent resumes when it ends (no list
        // per step: every routine steps twice a frame).
        Handle h = t.root, parent{};
        while (Handle child = h.promise().child) {
            parent = h;
            h = child;
        }
        auto& p = h.promise();
        // A routine not yet begun has no wait to test, and a parent whose child just ended goes on
        // at once.
        bool go = resumeParent || !p.begun;
        resumeParent = false;
        if (!go) {
            const WaitRequest& w = p.wait;
            // A wait begun in frame 10 ends in frame 11 at the earliest, even one of 0 seconds;
            // EndOfFrame alone ignores this and can end in the same frame.
            bool laterFrame = Time::frameCount > p.waitFrame;
            switch (w.kind) {
                case WaitKind::NextFrame: go = !endOfFrame && laterFrame; break;
                // The slack covers rounding: ten steps of 0.1 add up to 0.9999999999999999, which
                // would make a wait of 1 second last one frame more.
                case WaitKind::GameSeconds: go = !endOfFrame && laterFrame && Time::time - p.waitStart >= w.seconds - 1e-9; break;
                case WaitKind::RealSeconds:
                    go = !endOfFrame && laterFrame && Time::realtimeSinceStartup - p.waitStart >= w.seconds - 1e-9;
                    break;
                case WaitKind::EndOfFrame: go = endOfFrame; break;
                case WaitKind::Until:
                case WaitKind::While:
                    if (!endOfFrame && laterFrame) {
                        // If the predicate throws, v stays false: Until goes on waiting and asks
                        // again next frame, While ends.
                        bool v = false;
                        GuardCall(t.owner, "WaitUntil", [&] { v = w.pred ? w.pred() : true; });
                        go = w.kind == WaitKind::Until ? v : !v;
                    }
                    break;
            }
        }
        if (!go) break;
        p.begun = true;
        // h and p are used after this, so a finished routine has to stay suspended at its end and
        // leave freeing to h.destroy() or ~Task.
        h.resume();
        // An exception in any awaited routine ends the whole task; it is logged, not passed up to
        // the parent.
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                LogException(t.owner, "Coroutine", e.what());
            } catch (...) {
                LogException(t.owner, "Coroutine", "unknown exception");
            }
            t.done = true;
            break;
        }
        if (t.stopped || !t.ownerLife->alive) break;
        if (h.done()) {
            if (!parent) {
                t.done = true;
                break;
            }
            // Unlinked before the frame is freed, or the next walk down the chain would follow a
            // dangling handle.
            parent.promise().child = {};
            h.destroy();
            resumeParent = true;
            continue;
        }
        // Suspended again: run a freshly awaited child at once, else wait.
        Handle inner = h.promise().child;
        if (inner && !inner.promise().begun) continue;
        break;
    }
    t.running = false;
}

void Scene::RunCoroutines() {
    for (size_t i = 0, n = tasks_.size(); i < n; ++i) StepTask(*tasks_[i], false);
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) {
        return !t->running && (t->done || t->stopped || !t->ownerLife->alive);
    });
}

void Scene::RunEndOfFrame() {
    for (size_t i = 0, n = tasks_.size(); i < n; ++i) StepTask(*tasks_[i], true);
}

void Scene::StopCoroutine(Component* owner, CoroutineId id) {
    // Only marks: the call may come from the very routine being stopped, whose frame must outlive
    // it. RunCoroutines erases the task later.
    for (auto& t : tasks_)
        if (t->owner == owner && t->id == id.value) t->stopped = true;
}

void Scene::StopCoroutines(const Component* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner) t->stopped = true;
}

int Scene::CoroutineCount(const Component* owner) const {
    int n = 0;
    for (auto& t : tasks_)
        if (!t->done && !t->stopped && t->ownerLife->alive && (!owner || t->owner == owner)) ++n;
    return n;
}

// ---- timers ----

int Scene::AddTimer(Component* owner, std::function<void()> fn, double delay, double interval, bool realtime,
                    std::string method) {
    auto t = std::make_unique<Timer>();
    t->id = nextTimer_++;
    t->owner = owner;
    t->life = owner->LifeToken();
    double now = realtime ? Time::realtimeSinceStartup : Time::time;
    t->due = now + std::max(0.0, delay);
    t->interval = interval;
    t->realtime = realtime;
    t->fn = std::move(fn);
    t->method = std::move(method);
    int id = t->id;
    timers_.push_back(std::move(t));
    return id;
}

// id 0 and an empty method each match anything; real ids start at 1. Delayed destroys have no
// owner, so a component's cancel passes them by.
void Scene::CancelTimers(const Component* owner, int id, std::string_view method) {
    for (auto& t : timers_)
        if (t->owner == owner && (id == 0 || t->id == id) && (method.empty() || t->method == method)) t->cancelled = true;
}

bool Scene::HasTimers(const Component* owner, std::string_view method) const {
    for (auto& t : timers_)
        if (!t->cancelled && t->owner == owner && t->life->alive && (method.empty() || t->method == method)) return true;
    return false;
}

int Scene::TimerCount(const Component* owner) const {
    int n = 0;
    for (auto& t : timers_)
        if (!t->cancelled && t->life->alive && t->owner && (!owner || t->owner == owner)) ++n;
    return n;
}

void Scene::RunTimers() {
    // Timers added by a call wait for the next pass. Being disabled does not hold back a
    // component's timers.
    for (size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->cancelled || !t->life->alive) {
            t->cancelled = true;
            continue;
        }
        double now = t->realtime ? Time::realtimeSinceStartup : Time::time;
        if (now + 1e-9 < t->due) continue;
        if (t->target) {
            t->cancelled = true;
            Destroy(t->target, 0);
            continue;
        }
        if (t->interval >= 0) {
            // Due at 1.0 with interval 0.5: at 1.2 the next is 1.5, keeping the beat; at 1.7 the
            // 1.5 has passed, so it becomes 2.2 and the missed beat is dropped.
            t->due = t->interval > 0 ? t->due + t->interval : now;
            if (t->due <= now && t->interval > 0) t->due = now + t->interval;
        } else {
            t->cancelled = true;
        }
        auto fn = t->fn;  // the call may cancel or add timers
        GuardCall(t->owner, "Invoke", [&] { fn(); });
    }
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->cancelled || !t->life->alive; });
}

// ---- destroy ----

void Scene::Destroy(Object* obj, double delay) {
    if (!obj || !obj->IsAlive()) return;
    if (delay > 0) {
        auto t = std::make_unique<Timer>();
        t->id = nextTimer_++;
        t->owner = nullptr;
        t->life = obj->LifeToken();
        t->target = obj;
        t->due = Time::time + delay;
        t->interval = -1;
        t->realtime = false;
        timers_.push_back(std::move(t));
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // The parent lives on and must not keep a child that is about to be freed.
        if (Transform* p = go->transform()->parent()) p->RemoveChild(go->transform());
        go->transform()->parent_ = nullptr;
        MarkDestroyed(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying the transform component is not permitted; destroy the game object instead");
            return;
        }
        MarkDestroyed(c);
        deadComponents_.push_back(c);
    }
    anyDead_ = true;
}

void Scene::MarkDestroyed(Component* c) {
    if (!c->IsAlive()) return;
    // Marked before the hook, so a Destroy of the same component from inside it returns at the
    // check above.
    c->MarkDead();
    if (c->gameObject()) c->gameObject()->ComponentsChanged();
    GuardCall(c, "OnMarkedDestroyed", [&] { c->OnMarkedDestroyed(); });
}

void Scene::MarkDestroyed(GameObject* go) {
    if (!go->IsAlive()) return;
    go->MarkDead();
    deadObjects_.push_back(go);
    // Snapshots: OnMarkedDestroyed runs game code (trigger exits) that may add
    // components or move children while we walk.
    std::vector<Component*> comps;
    for (auto& c : go->components_) comps.push_back(c.get());
    for (auto* c : comps) MarkDestroyed(c);
    auto kids = go->transform()->children();
    for (auto* ch : kids) MarkDestroyed(ch->gameObject());
}

void Scene::FinishFrame() {
    if (!anyDead_) return;
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        auto objs = std::move(deadObjects_);
        auto comps = std::move(deadComponents_);
        deadObjects_.clear();
        deadComponents_.clear();
        auto finish = [this](Component* c) {
            // A component destroyed on its own and then along with its object is reached from both
            // lists; the flag keeps its hooks to one run.
            if (c->destroyQueued_) return;
            c->destroyQueued_ = true;
            DeactivateComponent(c);
            if (c->awoken_ && !dynamic_cast<Transform*>(c)) GuardCall(c, "OnDestroy", [&] { c->OnDestroy(); });
        };
        for (auto* c : comps) finish(c);
        for (auto* go : objs)
            for (size_t i = 0; i < go->components_.size(); ++i) finish(go->components_[i].get());
        // Free: scene lists first, then the memory.
        std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
        ++componentsVersion_;
        for (auto& list : stepping_) std::erase_if(list, [](Component* c) { return !c->IsAlive(); });
        std::erase_if(startQueue_, [](Component* c) { return !c->IsAlive(); });
        std::erase_if(awakeQueue_, [](Component* c) { return !c->IsAlive(); });
        std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return !t->running && !t->ownerLife->alive; });
        std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return !t->life->alive; });
        // Comes before the purge of objects_, since that may free the very object whose component
        // list is edited here.
        for (auto* c : comps) {
            GameObject* go = c->gameObject();
            std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            go->ComponentsChanged();
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return !g->IsAlive(); });
    }
    anyDead_ = false;
}

void Scene::DestroyImmediateAll() {
    for (auto* go : RootObjects()) Destroy(go);
    FinishFrame();
    // Objects created by the hooks above are dropped without hooks of their own. Coroutine frames
    // go first, as their locals may still refer to objects.
    tasks_.clear();
    timers_.clear();
    objects_.clear();
    components_.clear();
    ++componentsVersion_;
    for (auto& list : stepping_) list.clear();
    startQueue_.clear();
    awakeQueue_.clear();
}

// ---- copies and prefabs ----

void Scene::CloneTree(const GameObject* src, Transform* parent, std::unordered_map<const Object*, Object*>& map,
                      std::vector<std::pair<const Component*, Component*>>& comps) {
    GameObject* go = NewObject(src->name);
    go->tag = src->tag;
    go->layer = src->layer;
    go->activeSelf_ = src->activeSelf_;
    go->activeInHierarchy_ = src->activeSelf_;
    Transform* t = go->transform();
    t->localPosition = src->transform()->localPosition;
    t->localRotation = src->transform()->localRotation;
    t->localScale = src->transform()->localScale;
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        detail::TreeChanged();
        // Set directly, so no hooks run during the copy. The parent's value must already be final,
        // hence parents before children.
        go->activeInHierarchy_ = go->activeSelf_ && parent->gameObject()->activeInHierarchy_;
    }
    map[src] = go;
    map[src->transform()] = t;
    for (auto& c : src->components_) {
        if (!c->IsAlive() || dynamic_cast<const Transform*>(c.get())) continue;
        if (!c->cloner_) {
            Debug::LogError(Cat("Cannot copy component ", c->TypeName(), " of '", src->name, "'"));
            continue;
        }
        // Only the copy constructors run with the context on: every Ref they copy is recorded.
        cloning_->Begin();
        std::unique_ptr<Component> copy = c->cloner_(*c);
        cloning_->End();
        copy->cloner_ = c->cloner_;
        comps.push_back({c.get(), copy.get()});
        map[c.get()] = copy.get();
        go->Attach(std::move(copy));
    }
    for (auto* ch : src->transform()->children())
        if (ch->IsAlive()) CloneTree(ch->gameObject(), t, map, comps);
}

GameObject* Scene::Instantiate(const GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    // Holds back Awake until references point into the copy and the parent is set.
    BuildScope scope;
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> comps;
    CloneContext ctx;
    CloneContext* outer = cloning_;
    cloning_ = &ctx;
    // Copied without a parent: if parent lies inside the original, the walk would otherwise come
    // upon the copy and never end.
    CloneTree(original, nullptr, map, comps);
    cloning_ = outer;
    // Waits for the whole tree, since a Ref may point to an object copied later than its holder.
    ctx.Apply(map);
    auto* root = static_cast<GameObject*>(map[original]);
    if (parent) root->transform()->SetParent(parent, false);
    return root;
}

GameObject* Scene::Instantiate(const GameObject* original, const Vector3& pos, const Quaternion& rot,
                               Transform* parent) {
    // The scope inside the other Instantiate is then not the outermost, so Awake waits until the
    // pose is set too.
    BuildScope scope;
    GameObject* go = Instantiate(original, parent);
    if (go) go->transform()->SetPositionAndRotation(pos, rot);
    return go;
}

GameObject* Scene::InstantiatePrefab(std::string_view path, const Vector3& pos, const Quaternion& rot,
                                     Transform* parent) {
    const Resources::PrefabBuilder* builder = Resources::FindPrefab(std::string(path));
    if (!builder) {
        Debug::LogError(Cat("Prefab not found: ", path));
        return nullptr;
    }
    BuildScope scope;
    GameObject* go = nullptr;
    try {
        go = (*builder)();
    } catch (const std::exception& e) {
        Debug::LogError(Cat("Exception building prefab ", path, ": ", e.what()));
    }
    if (!go) return nullptr;
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetPositionAndRotation(pos, rot);
    return go;
}

// ---- queries ----

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
    auto slash = name.find('/');
    // A path such as UI/Panel/Ok starts at a root: roots named UI are tried in turn, and each is
    // asked to Find Panel/Ok.
    if (slash != std::string_view::npos) {
        std::string_view head = name.substr(0, slash);
        for (auto& g : objects_)
            if (g->IsAlive() && !g->transform()->parent() && g->name == head &&
                (includeInactive || g->activeInHierarchy()))
                if (Transform* t = g->transform()->Find(name.substr(slash + 1));
                    t && (includeInactive || t->gameObject()->activeInHierarchy()))
                    return t->gameObject();
        return nullptr;
    }
    for (auto& g : objects_)
        if (g->IsAlive() && g->name == name && (includeInactive || g->activeInHierarchy())) return g.get();
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& g : objects_)
        if (g->IsAlive() && !g->transform()->parent()) out.push_back(g.get());
    return out;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& g : objects_)
        if (g->IsAlive() && g->activeInHierarchy() && g->tag == tag) out.push_back(g.get());
    return out;
}

int Scene::ObjectCount() const {
    int n = 0;
    for (auto& g : objects_) n += g->IsAlive();
    return n;
}

// ---- free functions ----

void Destroy(Object* obj, double delay) {
    // With no current scene this does nothing, and the copying forms below return null.
    if (auto* s = Scene::Current()) s->Destroy(obj, delay);
}
GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return Scene::Current() ? Scene::Current()->Instantiate(original, parent) : nullptr;
}
GameObject* Instantiate(const GameObject* original, const Vector3& pos, const Quaternion& rot, Transform* parent) {
    return Scene::Current() ? Scene::Current()->Instantiate(original, pos, rot, parent) : nullptr;
}

}  // namespace engine
