#pragma once
// A clip: float curves and sprite keys bound to a property of an object below
// the animated one (path "" is the object itself, "Arm/Hand" walks down), plus
// events. Bindings are (type, property):
//   "Transform": localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z,
//                localRotation.x/y/z/w
//   "GameObject": m_IsActive (above 0.5 is active)
//   any renderer type ("SpriteRenderer", "MeshRenderer", ..., or "Renderer"):
//                enabled, material.<name> and material.<name>.r/g/b/a (written
//                to the renderer's property block, the shared material untouched)
//   "SpriteRenderer": color.r/g/b/a, flipX, flipY, and sprite keys on "sprite"
//   "SkinnedMeshRenderer": blendShape.<shape name>
//   "Light": intensity, range, color.r/g/b/a, enabled
// Other component types (UI images ...) register their own properties by type
// name; "enabled" works on any component type.
// length grows to the last key of the curves set; set it for a clip with none.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AnimationCurve.h"
#include "engine/render/AnimationEvent.h"
#include "engine/render/WrapMode.h"

namespace engine {

class Component;
class GameObject;
class Sprite;

struct ObjectReferenceKeyframe {
    float time = 0;
    std::shared_ptr<Sprite> value;
};

class AnimationClip {
public:
    struct FloatCurve {
        std::string path, type, property;
        AnimationCurve curve;
    };
    struct SpriteCurve {
        std::string path, type, property;
        std::vector<ObjectReferenceKeyframe> keys;  // time order
    };
    // Setters for component types outside the render model; false when the
    // property is not theirs.
    using FloatSetter = std::function<bool(Component&, std::string_view property, float value)>;
    using SpriteSetter = std::function<bool(Component&, std::string_view property, const std::shared_ptr<Sprite>&)>;
    static void RegisterFloatProperty(const std::string& typeName, FloatSetter setter);
    static void RegisterSpriteProperty(const std::string& typeName, SpriteSetter setter);

    explicit AnimationClip(std::string name = "") : name(std::move(name)) {}
    static std::shared_ptr<AnimationClip> Create(std::string name, float length = 0, WrapMode wrap = WrapMode::Default);

    std::string name;
    float length = 0;
    float frameRate = 60;
    WrapMode wrapMode = WrapMode::Default;
    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // Replaces the curve of the same binding; an empty curve removes it.
    void SetCurve(const std::string& path, const std::string& type, const std::string& property, AnimationCurve curve);
    void SetSpriteCurve(const std::string& path, const std::string& type, std::vector<ObjectReferenceKeyframe> keys,
                        const std::string& property = "sprite");
    void ClearCurves();
    const std::vector<FloatCurve>& curves() const { return curves_; }
    const std::vector<SpriteCurve>& spriteCurves() const { return spriteCurves_; }

    void AddEvent(AnimationEvent e);  // kept in time order
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Clip time for a time since the state began, by the wrap mode.
    float WrapTime(double stateTime) const { return WrapTime(stateTime, length, wrapMode); }
    static float WrapTime(double stateTime, float length, WrapMode mode);
    // Poses the objects below root at clip time t (no wrapping).
    void SampleAnimation(GameObject* root, float t) const;
    // Calls the events met between two times since the state began: (from, to],
    // or [from, to] when includeFrom (a fresh start), in the order passed (a
    // negative speed runs backwards). Looping clips meet their events once per
    // pass. Stops early once stillValid() turns false after a call.
    void FireEvents(GameObject* receiver, double from, double to, bool includeFrom, bool looping,
                    const std::function<bool()>& stillValid) const;

private:
    std::vector<FloatCurve> curves_;
    std::vector<SpriteCurve> spriteCurves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
