/*
 * Moves the registered audio sources on once per frame and hands what sounds to the output, if one
 * is set. An input-phase hook drives it with unscaled time, so the time scale doesn't slow the
 * sound. Apart from that it keeps a log of started plays, which grows until it is cleared.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

AudioMixer::AudioMixer(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(Phase::Input, [this] { Advance(Time::unscaledDeltaTime); });
}

AudioMixer::~AudioMixer() {
    // The hook captured this object, so it must not outlive it.
    engine_.RemoveHook(hook_);
    // The listener settings are global: the next engine starts from the defaults.
    AudioListener::volume = 1;
    AudioListener::pause = false;
}

AudioMixer* AudioMixer::Current() {
    Engine* e = Engine::Current();
    return e ? &e->System<AudioMixer>() : nullptr;
}

// A source already in the list is skipped; a second entry would advance it twice per frame.
void AudioMixer::Register(AudioSource* source) {
    for (auto& s : sources_)
        if (s.get() == source) return;
    sources_.emplace_back(source);
}

void AudioMixer::Unregister(AudioSource* source) {
    std::erase_if(sources_, [source](const Ref<AudioSource>& s) { return !s || s.get() == source; });
}

// Only the listener's volume is clamped here: 0.5 * 0.5 with a listener at 2 gives 0.25.
float AudioMixer::EffectiveVolume(const AudioSource& source, float scale) {
    if (source.mute) return 0;
    return source.volume() * scale * Mathf::Clamp01(AudioListener::volume);
}

void AudioMixer::Record(const AudioSource& source, const std::string& clip, float volumeScale, bool oneShot) {
    PlayRecord r;
    r.clip = clip;
    r.source = source.gameObject() ? source.gameObject()->name : "";
    r.time = Time::unscaledTime;
    // Volume and pitch are copied as they are at the start; later changes to the source don't
    // alter the record.
    r.volume = EffectiveVolume(source, volumeScale);
    r.pitch = source.pitch;
    r.oneShot = oneShot;
    r.loop = !oneShot && source.loop;
    played_.push_back(std::move(r));
}

int AudioMixer::PlayCount(const std::string& clip) const {
    int n = 0;
    for (auto& r : played_) n += r.clip == clip ? 1 : 0;
    return n;
}

// One source can give several voices: its main clip and one for each one-shot. They share the
// source's pitch, but each one-shot brings its own volume scale.
std::vector<AudioVoice> AudioMixer::Voices() const {
    std::vector<AudioVoice> out;
    for (auto& r : sources_) {
        AudioSource* s = r.get();
        if (!s || !s->isPlaying()) continue;
        if (s->mainPlaying() && s->clip)
            out.push_back(
                {s->mainVoice(), s->clip->name, s->clip->toneHz, s->time(), EffectiveVolume(*s), s->pitch});
        for (auto& o : s->oneShots())
            out.push_back({o.voice, o.clip->name, o.clip->toneHz, o.time, EffectiveVolume(*s, o.volumeScale),
                           s->pitch});
    }
    return out;
}

void AudioMixer::Advance(float dt) {
    // References to sources that are gone are dropped before the pass.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (auto& r : sources_)
        if (AudioSource* s = r.get()) s->Advance(dt);
    // Mixed after the advance, so the voices carry their positions at the end of this step.
    if (output_) output_->Mix(Voices(), dt);
}

}  // namespace engine
