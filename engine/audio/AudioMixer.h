#pragma once
// The headless mixer: advances every audio source on the unscaled clock at the
// start of each frame (Phase::Input) and records what started playing, for
// tests and for a real output.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioSource;

struct PlayRecord {
    std::string clip;
    std::string source;  // the source's object name
    double time = 0;     // unscaled time at the start
    float volume = 1;    // effective volume at the start
    float pitch = 1;
    bool oneShot = false;
    bool loop = false;
};

class AudioMixer : public EngineSystem {
  public:
    explicit AudioMixer(Engine& engine);
    ~AudioMixer() override;
    static AudioMixer* Current();

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void Record(const AudioSource& source, const std::string& clip, float volumeScale, bool oneShot);
    int NewVoice() { return ++nextVoice_; }

    const std::vector<PlayRecord>& played() const { return played_; }
    int PlayCount(const std::string& clip) const;
    void ClearRecord() { played_.clear(); }
    // What sounds now.
    std::vector<AudioVoice> Voices() const;
    static float EffectiveVolume(const AudioSource& source, float scale = 1);

    void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
    void Advance(float dt);

  private:
    Engine& engine_;
    int hook_ = 0;
    int nextVoice_ = 0;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<PlayRecord> played_;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace engine
