/*
 * Stores a clip's curves, sprite keys and events, poses an object tree from them and delivers the
 * events that a stretch of time passes. SampleAnimation resolves each binding's path and picks the
 * code that writes the value by type name; rotation channels are gathered on the way and written
 * once the float curves are done. FireEvents first lists the due events, then calls them by method
 * name on the receiver's components. Setters registered for other component types sit in one
 * static registry shared by all clips.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Setters by component type name. Each list is tried in the order of registration until one setter
// returns true.
struct Registry {
    std::map<std::string, std::vector<AnimationClip::FloatSetter>, std::less<>> floats;
    std::map<std::string, std::vector<AnimationClip::SpriteSetter>, std::less<>> sprites;
};
Registry& Reg() {
    // Built on first use, so registration from another file's static initialiser finds the maps
    // ready.
    static Registry r;
    return r;
}

GameObject* Resolve(GameObject* root, const std::string& path) {
    if (path.empty()) return root;
    // Looked up again at each sample; a path that finds nothing gives null and the callers skip
    // that binding.
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

Component* FindByTypeName(GameObject* go, std::string_view type) {
    for (auto& c : go->components())
        if (c->IsAlive() && c->TypeName() == type) return c.get();
    return nullptr;
}

Renderer* FindRenderer(GameObject* go, std::string_view type) {
    for (auto& c : go->components())
        if (auto* r = dynamic_cast<Renderer*>(c.get());
            r && r->IsAlive() && (type == "Renderer" || r->TypeName() == type))
            return r;
    return nullptr;
}

bool SetChannel(Color& c, std::string_view ch, float v) {
    if (ch == "r")
        c.r = v;
    else if (ch == "g")
        c.g = v;
    else if (ch == "b")
        c.b = v;
    else if (ch == "a")
        c.a = v;
    else
        return false;
    return true;
}

// Gives -1 for anything else, including the empty axis SplitLast returns for a name without a dot.
int Axis(std::string_view s) { return s == "x" ? 0 : s == "y" ? 1 : s == "z" ? 2 : s == "w" ? 3 : -1; }

// "localPosition.x" -> ("localPosition", "x"); no dot -> (whole, "").
std::pair<std::string_view, std::string_view> SplitLast(std::string_view p) {
    auto dot = p.rfind('.');
    if (dot == std::string_view::npos) return {p, {}};
    return {p.substr(0, dot), p.substr(dot + 1)};
}

// Euler and quaternion channels of one transform are gathered and written together.
struct RotationWrite {
    // The flags mark the channels a curve has set; FinishRotations fills the others from the
    // transform's current rotation.
    Transform* t;
    bool euler[3] = {false, false, false};
    Vector3 e{0, 0, 0};
    bool quat[4] = {false, false, false, false};
    // In x, y, z, w order, the indices Axis returns.
    float q[4] = {0, 0, 0, 0};
};

RotationWrite& RotationOf(std::vector<RotationWrite>& list, Transform* t) {
    for (auto& w : list)
        if (w.t == t) return w;
    // May move the list's storage, so a returned reference holds only until the next call that
    // adds an entry.
    list.push_back({t});
    return list.back();
}

bool ApplyTransform(Transform* t, std::string_view prop, float v, std::vector<RotationWrite>& rot) {
    auto [field, ax] = SplitLast(prop);
    int a = Axis(ax);
    if (a < 0) return false;
    // The a < 3 tests refuse "w" on three-component fields, where it would index past the end.
    if (field == "localPosition" && a < 3) {
        t->localPosition[a] = v;
    } else if (field == "localScale" && a < 3) {
        t->localScale[a] = v;
    } else if ((field == "localEulerAngles" || field == "localEulerAnglesRaw") && a < 3) {
        auto& w = RotationOf(rot, t);
        w.euler[a] = true;
        w.e[a] = v;
    } else if (field == "localRotation") {
        auto& w = RotationOf(rot, t);
        w.quat[a] = true;
        w.q[a] = v;
    } else {
        return false;
    }
    return true;
}

void FinishRotations(std::vector<RotationWrite>& rot) {
    // Euler channels go first. If one transform has both kinds, the quaternion channels are laid
    // over the Euler result, and any quaternion channel without a curve comes from it.
    for (auto& w : rot) {
        if (w.euler[0] || w.euler[1] || w.euler[2]) {
            Vector3 cur = w.t->localEulerAngles();
            // With only y keyed to 90 on a transform at (10, 20, 0), the result is (10, 90, 0).
            for (int i = 0; i < 3; ++i)
                if (!w.euler[i]) w.e[i] = cur[i];
            w.t->localRotation = Euler(w.e);
        }
        if (w.quat[0] || w.quat[1] || w.quat[2] || w.quat[3]) {
            Quaternion cur = w.t->localRotation;
            float c[4] = {cur.x, cur.y, cur.z, cur.w};
            for (int i = 0; i < 4; ++i)
                if (!w.quat[i]) w.q[i] = c[i];
            Quaternion q = Quat(w.q[0], w.q[1], w.q[2], w.q[3]);
            // Channels are evaluated one by one, so the result is seldom of unit length: x, y, z,
            // w of (0, 0, 0.5, 0.5) has length about 0.707 and becomes (0, 0, 0.707, 0.707). A
            // length near zero cannot be normalised and leaves the rotation alone.
            float len = glm::length(q);
            if (len > 1e-6f) w.t->localRotation = q / len;
        }
    }
}

bool ApplyRenderer(Renderer* r, std::string_view prop, float v) {
    if (prop == "enabled" || prop == "m_Enabled") {
        r->SetEnabled(v > 0.5f);
        return true;
    }
    if (prop.rfind("material.", 0) == 0) {
        // Skips the 9 characters of "material.". For "material.Tint.r" the rest is "Tint.r", which
        // splits into the name "Tint" and the channel "r"; without a second dot the whole rest
        // names a float.
        std::string_view rest = prop.substr(9);
        auto dot = rest.find('.');
        MaterialPropertyBlock& block = r->mutablePropertyBlock();
        if (dot == std::string_view::npos) {
            block.SetFloat(std::string(rest), v);
            return true;
        }
        std::string name(rest.substr(0, dot));
        // Starts from the block's colour, then the shared material's, then white, so a curve on
        // one channel keeps the other three.
        Color c = block.HasColor(name)  ? block.GetColor(name)
                  : r->sharedMaterial() ? r->sharedMaterial()->GetColor(name)
                                        : Color::White();
        if (!SetChannel(c, rest.substr(dot + 1), v)) return false;
        block.SetColor(name, c);
        return true;
    }
    if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
        auto [field, ch] = SplitLast(prop);
        if (field == "color" || field == "m_Color") return SetChannel(sr->color, ch, v);
        // The comma operator assigns first and then makes the return value true.
        if (prop == "flipX") return sr->flipX = v > 0.5f, true;
        if (prop == "flipY") return sr->flipY = v > 0.5f, true;
    }
    if (auto* skin = dynamic_cast<SkinnedMeshRenderer*>(r); skin && prop.rfind("blendShape.", 0) == 0) {
        // Without a mesh there is no shape to look up, and the binding counts as handled.
        if (!skin->sharedMesh) return true;
        int idx = skin->sharedMesh->GetBlendShapeIndex(std::string(prop.substr(11)));
        if (idx < 0) return false;
        skin->SetBlendShapeWeight(idx, v);
        return true;
    }
    return false;
}

bool ApplyLight(Light* l, std::string_view prop, float v) {
    auto [field, ch] = SplitLast(prop);
    if (prop == "intensity") return l->intensity = v, true;
    if (prop == "range") return l->range = v, true;
    if (prop == "enabled" || prop == "m_Enabled") return l->SetEnabled(v > 0.5f), true;
    if (field == "color") return SetChannel(l->color, ch, v);
    return false;
}

// One float binding on one object; false when nothing took it.
bool ApplyFloat(GameObject* go, const AnimationClip::FloatCurve& c, float v, std::vector<RotationWrite>& rot) {
    if (c.type == "Transform") return ApplyTransform(go->transform(), c.property, v, rot);
    if (c.type == "GameObject") {
        if (c.property != "m_IsActive") return false;
        // Calls SetActive only on a change, so a value held over many samples does not repeat the
        // call.
        if (go->activeSelf() != (v > 0.5f)) go->SetActive(v > 0.5f);
        return true;
    }
    if (c.type == "Light") {
        auto* l = go->GetComponent<Light>();
        return l && ApplyLight(l, c.property, v);
    }
    auto& reg = Reg().floats;
    // Registered setters come before the renderer code. If they all refuse the property, the
    // renderer and "enabled" cases below still get a try; if the object has no live component of
    // the type, the binding ends here.
    if (auto it = reg.find(c.type); it != reg.end()) {
        Component* comp = FindByTypeName(go, c.type);
        if (!comp) return false;
        for (auto& setter : it->second)
            if (setter(*comp, c.property, v)) return true;
    }
    if (Renderer* r = FindRenderer(go, c.type)) return ApplyRenderer(r, c.property, v);
    if (c.property == "enabled" || c.property == "m_Enabled") {
        if (Component* comp = FindByTypeName(go, c.type)) {
            comp->SetEnabled(v > 0.5f);
            return true;
        }
    }
    return false;
}

std::shared_ptr<Sprite> SpriteAt(const std::vector<ObjectReferenceKeyframe>& keys, float t) {
    if (keys.empty()) return nullptr;
    // Finds the first key after t and steps back one, so a sprite holds until the next key. With
    // keys at 0, 0.5 and 1, both t = 0.5 and t = 0.7 give the key at 0.5; a time before the first
    // key gives the first sprite.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const ObjectReferenceKeyframe& k) { return v < k.time; });
    return it == keys.begin() ? keys.front().value : (it - 1)->value;
}

}  // namespace

void AnimationClip::RegisterFloatProperty(const std::string& typeName, FloatSetter setter) {
    // Appended, so a later setter for the same type is reached only when the earlier ones return
    // false.
    Reg().floats[typeName].push_back(std::move(setter));
}

void AnimationClip::RegisterSpriteProperty(const std::string& typeName, SpriteSetter setter) {
    Reg().sprites[typeName].push_back(std::move(setter));
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, WrapMode wrap) {
    auto c = std::make_shared<AnimationClip>(std::move(name));
    c->length = length;
    c->wrapMode = wrap;
    return c;
}

void AnimationClip::SetCurve(const std::string& path, const std::string& type, const std::string& property,
                             AnimationCurve curve) {
    // The old curve goes before the empty check, which is what lets an empty curve act as a
    // removal.
    std::erase_if(curves_,
                  [&](const FloatCurve& c) { return c.path == path && c.type == type && c.property == property; });
    if (curve.keys.empty()) return;
    // Only grows: removing or replacing a longer curve leaves length where it was.
    length = std::max(length, curve.keys.back().time);
    curves_.push_back({path, type, property, std::move(curve)});
}

void AnimationClip::SetSpriteCurve(const std::string& path, const std::string& type,
                                   std::vector<ObjectReferenceKeyframe> keys, const std::string& property) {
    std::erase_if(spriteCurves_,
                  [&](const SpriteCurve& c) { return c.path == path && c.type == type && c.property == property; });
    if (keys.empty()) return;
    // SpriteAt's binary search needs time order. The sort is stable, so of two keys at the same
    // time the one given last is shown.
    std::stable_sort(keys.begin(), keys.end(), [](const ObjectReferenceKeyframe& a, const ObjectReferenceKeyframe& b) {
        return a.time < b.time;
    });
    length = std::max(length, keys.back().time);
    spriteCurves_.push_back({path, type, property, std::move(keys)});
}

void AnimationClip::ClearCurves() {
    // Events and length are kept.
    curves_.clear();
    spriteCurves_.clear();
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Inserts after events of the same time, so those fire in the order they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events_.insert(it, std::move(e));
}

float AnimationClip::WrapTime(double t, float length, WrapMode mode) {
    // Also keeps fmod below from dividing by zero.
    if (length <= 0) return 0;
    double L = length;
    switch (mode) {
        case WrapMode::Loop: {
            double r = std::fmod(t, L);
            // fmod keeps the sign of t, so negative times are lifted by one length: with length 2,
            // 5 gives 1 and -0.5 gives 1.5.
            return static_cast<float>(r < 0 ? r + L : r);
        }
        case WrapMode::PingPong: {
            // One period runs there and back. With length 2 the period is 4, so time 3 is on the
            // way back and gives 4 - 3 = 1.
            double r = std::fmod(t, 2 * L);
            if (r < 0) r += 2 * L;
            return static_cast<float>(r <= L ? r : 2 * L - r);
        }
        default:
            return static_cast<float>(std::clamp(t, 0.0, L));
    }
}

void AnimationClip::SampleAnimation(GameObject* root, float t) const {
    if (!root) return;
    std::vector<RotationWrite> rot;
    for (auto& c : curves_) {
        GameObject* go = Resolve(root, c.path);
        if (!go || !go->IsAlive()) continue;
        ApplyFloat(go, c, c.curve.Evaluate(t), rot);
        // A write can run other code, through SetActive or a registered setter, so the root is
        // checked again before the next curve.
        if (!root->IsAlive()) return;
    }
    // Must wait for all float curves, because the channels of one rotation arrive as separate
    // curves.
    FinishRotations(rot);
    for (auto& c : spriteCurves_) {
        GameObject* go = Resolve(root, c.path);
        if (!go || !go->IsAlive()) continue;
        auto sprite = SpriteAt(c.keys, t);
        auto& reg = Reg().sprites;
        if (auto it = reg.find(c.type); it != reg.end()) {
            if (Component* comp = FindByTypeName(go, c.type))
                for (auto& setter : it->second)
                    if (setter(*comp, c.property, sprite)) break;
            // A type with registered sprite setters does not fall through to the SpriteRenderer
            // case, even when no setter took the value.
            continue;
        }
        if (auto* sr = dynamic_cast<SpriteRenderer*>(FindRenderer(go, c.type)); sr && c.property == "sprite")
            sr->sprite = sprite;
    }
}

namespace {

// Calls one event on every component of the receiver that has the method.
void Deliver(GameObject* receiver, const AnimationEvent& e, const std::string& clipName) {
    if (e.functionName.empty()) {
        Debug::LogWarning(Cat("AnimationEvent has no function name specified! (", clipName, ")"));
        return;
    }
    // Saved and put back so that an event delivered from inside a handler does not leave the outer
    // one without its current event.
    const AnimationEvent* saved = AnimationEvent::current_;
    AnimationEvent::current_ = &e;
    bool any = false;
    auto& comps = receiver->components();
    // Goes by index and reads the size each time, since a handler may add components and
    // invalidate iterators.
    for (size_t i = 0; i < comps.size() && receiver->IsAlive(); ++i) {
        Component* c = comps[i].get();
        if (!c->IsAlive()) continue;
        // Looking the method up first tells a missing receiver, warned about below, from a call
        // that was made.
        if (const MethodTable* t = c->Methods(); t && t->count(e.functionName)) {
            any = true;
            c->CallMethod(e.functionName);
        }
    }
    AnimationEvent::current_ = saved;
    if (!any)
        Debug::LogWarning(Cat("AnimationEvent '", e.functionName, "' on animation '", clipName, "' has no receiver!"));
}

}  // namespace

void AnimationClip::FireEvents(GameObject* receiver, double from, double to, bool includeFrom, bool looping,
                               const std::function<bool()>& stillValid) const {
    if (events_.empty() || !receiver) return;
    bool forward = to >= from;
    double lo = forward ? from : to, hi = forward ? to : from;
    // A fresh start includes its own time (the lower end going forward, the upper going back).
    auto inRange = [&](double t) {
        // Leaving out the lower end makes an event on a tick boundary fire once: for steps 0 to
        // 0.5 and 0.5 to 1, an event at 0.5 belongs to the first.
        if (forward) return (t > lo || (includeFrom && t == lo)) && t <= hi;
        return t >= lo && (t < hi || (includeFrom && t == hi));
    };
    // Copies: a handler may edit the clip (callers hold the clip alive).
    std::vector<AnimationEvent> evs = events_;
    // Copied for the same reason, as a handler may rename the clip.
    std::string clipName = name;
    // Holds pointers into evs, which therefore must not change until the calls below are done.
    std::vector<std::pair<double, const AnimationEvent*>> due;
    if (looping && length > 0) {
        double L = length;
        // Numbers of the passes touched. With length 2, going from 1.5 to 4.2 covers passes 0 to
        // 2; an event at 0.5 falls at 0.5, 2.5 and 4.5, and only 2.5 is in range.
        long first = static_cast<long>(std::floor(lo / L)), last = static_cast<long>(std::floor(hi / L));
        if (last - first > 1000) first = last - 1000;  // a huge jump: the last passes only
        for (long k = first; k <= last; ++k)
            for (auto& e : evs)
                if (double at = k * L + e.time; inRange(at)) due.push_back({at, &e});
    } else {
        for (auto& e : evs)
            if (inRange(e.time)) due.push_back({e.time, &e});
    }
    // Entries were added pass by pass in rising time, so running backwards needs the reverse
    // order; events at equal times keep their stored order.
    std::stable_sort(due.begin(), due.end(),
                     [forward](auto& a, auto& b) { return forward ? a.first < b.first : a.first > b.first; });
    for (auto& [at, e] : due) {
        Deliver(receiver, *e, clipName);
        // Checked after each call, so a handler that destroys the receiver or changes playback
        // drops the remaining events.
        if (!receiver->IsAlive() || (stillValid && !stillValid())) return;
    }
}

}  // namespace engine
