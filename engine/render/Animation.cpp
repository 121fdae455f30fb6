/*
 * Plays one clip at a time on its object: Tick advances a running time, then has the clip fire the
 * events passed and write the pose. Start and Stop raise a generation counter, which Tick compares
 * after event handlers have run to notice that playback changed under it.
 */
#include "engine/render/Animation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Animation::Animation(const Animation& o)
    : Component(o),
      clip(o.clip),
      playAutomatically(o.playAutomatically),
      wrapMode(o.wrapMode),
      speed(o.speed),
      clips_(o.clips_) {}

void Animation::Awake() {
    if (auto* sys = RenderSystem::Get()) sys->Add(this);
}

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    for (auto& [n, existing] : clips_)
        if (n == name) {
            existing = std::move(c);
            return;
        }
    clips_.emplace_back(std::move(name), std::move(c));
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    for (auto& [n, c] : clips_)
        if (n == name) return c;
    // Reached after the list, so a listed clip wins over a default clip of the same name.
    if (clip && clip->name == name) return clip;
    return nullptr;
}

int Animation::GetClipCount() const {
    int n = static_cast<int>(clips_.size());
    bool listed = false;
    for (auto& entry : clips_) listed = listed || entry.second == clip;
    // The default clip counts once: two listed clips and an unlisted default give 3.
    return clip && !listed ? n + 1 : n;
}

bool Animation::Start(std::shared_ptr<AnimationClip> c, std::string name) {
    if (playing_ == c && playingName_ == name) return true;  // already playing: no rewind
    playing_ = std::move(c);
    playingName_ = std::move(name);
    time_ = 0;
    // Lets the next Tick fire events at exactly time 0, which the range (from, to] leaves out.
    fresh_ = true;
    ++generation_;
    return true;
}

bool Animation::Play() {
    if (!clip) {
        Debug::LogWarning(Cat("Animation.Play: no default clip on '", gameObject() ? gameObject()->name : "", "'"));
        return false;
    }
    return Start(clip, clip->name);
}

bool Animation::Play(std::string_view name) {
    auto c = GetClip(name);
    if (!c) {
        Debug::LogWarning(Cat("The animation state ", name, " could not be played because it couldn't be found!"));
        return false;
    }
    return Start(std::move(c), std::string(name));
}

void Animation::Stop() {
    playing_.reset();
    playingName_.clear();
    time_ = 0;
    ++generation_;
}

void Animation::Rewind() {
    // generation_ stays as it is, so a handler that rewinds does not end the running Tick, which
    // then samples from time 0.
    time_ = 0;
    fresh_ = true;
}

void Animation::Tick() {
    if (!playing_) return;
    auto c = playing_;  // held while handlers run
    WrapMode mode = ModeOf(*c);
    bool looping = mode == WrapMode::Loop || mode == WrapMode::PingPong;
    double prev = time_;
    // Kept unwrapped so that FireEvents can tell loop passes apart; WrapTime folds it for
    // sampling.
    time_ = prev + static_cast<double>(Time::deltaTime) * speed;
    bool fresh = fresh_;
    fresh_ = false;
    unsigned gen = generation_;
    // A handler may destroy this component, so alive is tested before any member is read again.
    auto life = LifeToken();
    c->FireEvents(gameObject(), prev, time_, fresh, looping, [&] { return life->alive && generation_ == gen; });
    if (!life->alive || generation_ != gen) return;
    bool ended = !looping && mode != WrapMode::ClampForever && time_ >= c->length;
    // Sampling before Stop leaves the last pose: with length 1, time 1.02 is clamped to 1,
    // written, and then playback ends.
    c->SampleAnimation(gameObject(), AnimationClip::WrapTime(time_, c->length, mode));
    if (ended && life->alive && generation_ == gen) Stop();
}

}  // namespace engine
