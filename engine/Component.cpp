/*
 * Gives components their enabled state, coroutines, timers and calls by method name. The work is
 * handed to the current Scene, which keeps timers and coroutines under the component as their
 * owner; without a scene these calls do nothing and return an empty result. Delayed calls by name
 * come back through CallMethod when their timer fires.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Component::Component(const Component& o)
    : Object(o), cloner_(o.cloner_), enabled_(o.enabled_), idleSteps_(o.idleSteps_) {}

Component::~Component() = default;

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The demangled name is malloc'ed, hence the free below, which accepts null. If demangling
    // fails the raw name is used. Namespaces are cut off: game::Bubble becomes Bubble.
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    auto pos = out.rfind("::");
    return pos == std::string::npos ? out : out.substr(pos + 2);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    detail::TreeChanged();
    // On an inactive object, or before the component has awoken, only the flag changes. Otherwise
    // the scene is told after the flag is set, so code it runs already sees the new state.
    if (!IsAlive() || !gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    auto* scene = Scene::Current();
    if (!scene) return;
    if (on)
        scene->ActivateComponent(this);
    else
        scene->DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

CoroutineId Component::StartCoroutine(Coroutine co) {
    auto* scene = Scene::Current();
    if (!scene || !IsAlive()) return {};
    // Only the object's active state counts here; a disabled component on an active object can
    // still start a coroutine.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning(Cat("Coroutine couldn't be started because the game object '", gameObject_ ? gameObject_->name : "",
                              "' is inactive!"));
        return {};
    }
    return scene->StartCoroutine(this, std::move(co));
}

void Component::StopCoroutine(CoroutineId id) {
    if (auto* s = Scene::Current()) s->StopCoroutine(this, id);
}

void Component::StopAllCoroutines() {
    if (auto* s = Scene::Current()) s->StopCoroutines(this);
}

int Component::Invoke(std::function<void()> fn, double delay, bool realtime) {
    auto* s = Scene::Current();
    if (!s || !IsAlive()) return 0;
    // An interval of -1 marks a timer that fires once. The result 0 means no timer was made.
    return s->AddTimer(this, std::move(fn), delay, -1, realtime, "");
}

int Component::InvokeRepeating(std::function<void()> fn, double delay, double interval, bool realtime) {
    auto* s = Scene::Current();
    if (!s || !IsAlive()) return 0;
    return s->AddTimer(this, std::move(fn), delay, interval, realtime, "");
}

void Component::Invoke(std::string_view method, double delay) {
    auto* s = Scene::Current();
    if (!s || !IsAlive()) return;
    // The name is copied because the view may be gone when the timer fires. It is also stored with
    // the timer, so CancelInvoke and IsInvoking can match it.
    std::string m(method);
    s->AddTimer(this, [this, m] { CallMethod(m); }, delay, -1, false, m);
}

void Component::InvokeRepeating(std::string_view method, double delay, double interval) {
    auto* s = Scene::Current();
    if (!s || !IsAlive()) return;
    std::string m(method);
    s->AddTimer(this, [this, m] { CallMethod(m); }, delay, interval, false, m);
}

void Component::CancelInvoke() {
    if (auto* s = Scene::Current()) s->CancelTimers(this);
}
void Component::CancelInvoke(int id) {
    if (auto* s = Scene::Current()) s->CancelTimers(this, id);
}
void Component::CancelInvoke(std::string_view method) {
    if (auto* s = Scene::Current()) s->CancelTimers(this, 0, method);
}
bool Component::IsInvoking() const {
    auto* s = Scene::Current();
    return s && s->HasTimers(this);
}
bool Component::IsInvoking(std::string_view method) const {
    auto* s = Scene::Current();
    return s && s->HasTimers(this, method);
}

// The name is looked up at the moment of the call, so a misspelt one given to Invoke shows up as a
// warning only once the delay is over. The result tells whether the name was found.
bool Component::CallMethod(std::string_view name) {
    if (const MethodTable* t = Methods()) {
        auto it = t->find(std::string(name));
        if (it != t->end()) {
            Scene::GuardCall(this, "CallMethod", [&] { it->second(*this); });
            return true;
        }
    }
    Debug::LogWarning(Cat("Method '", name, "' not found on ", TypeName()));
    return false;
}

}  // namespace engine
