#pragma once
// The simple animation component: plays clips by name on its object. With
// playAutomatically the default clip starts whenever the component is enabled
// (the object activated); disabling stops and rewinds. Play() of the clip that
// is already playing goes on without rewinding; Stop() rewinds. A clip that
// does not loop plays once, leaves its last pose and stops (ClampForever keeps
// holding it and counts as playing). Advances in the animators phase.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Animation : public Component {
public:
    Animation() = default;
    Animation(const Animation& o);  // clips and settings; the copy is not playing

    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;  // Default: each clip's own
    float speed = 1.f;

    // Adds a clip under a name (the clip's own name when empty).
    void AddClip(std::shared_ptr<AnimationClip> c, std::string name = "");
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int GetClipCount() const;

    bool Play();  // the default clip
    // False and a warning when no clip has that name.
    bool Play(std::string_view name);
    void Stop();
    void Rewind();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const { return playing_ && playingName_ == name; }
    float time() const { return static_cast<float>(time_); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Tick();  // animators phase

private:
    bool Start(std::shared_ptr<AnimationClip> c, std::string name);
    WrapMode ModeOf(const AnimationClip& c) const { return wrapMode != WrapMode::Default ? wrapMode : c.wrapMode; }

    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> clips_;
    std::shared_ptr<AnimationClip> playing_;
    std::string playingName_;
    double time_ = 0;
    bool fresh_ = false;
    unsigned generation_ = 0;
};

}  // namespace engine
