#pragma once
// A particle effect. Particles are simulated in the animators phase, after
// Update, coroutines and tweens: ageing and moving first, then the frame's
// emission (rate over time and bursts), so a Stop or a Play in Update counts
// in that very frame. Random draws come from the global generator, so a seeded
// run repeats exactly.
// States: playing (emitting or not), paused, stopped. Stop() ends emission; the
// system keeps playing until its last particle dies (StopEmittingAndClear stops
// at once). A non-looping system stops emitting after `duration`.
// With playOnAwake the system plays whenever it is enabled (the object
// activated); disabling clears it.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A constant, or a value drawn between two constants per particle.
struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants };
    Mode mode = Mode::Constant;
    float constant = 0;
    float constantMin = 0, constantMax = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float c) : constant(c), constantMin(c), constantMax(c) {}
    MinMaxCurve(float lo, float hi) : mode(Mode::TwoConstants), constant(hi), constantMin(lo), constantMax(hi) {}
    float Draw() const;
};

struct MinMaxGradient {
    enum class Mode { Color, TwoColors };
    Mode mode = Mode::Color;
    Color color = Color::White();
    Color colorMin = Color::White(), colorMax = Color::White();
    MinMaxGradient() = default;
    MinMaxGradient(const Color& c) : color(c), colorMin(c), colorMax(c) {}
    MinMaxGradient(const Color& a, const Color& b) : mode(Mode::TwoColors), color(b), colorMin(a), colorMax(b) {}
    Color Draw() const;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle };

struct Particle {
    Vector3 position{0, 0, 0};  // in the simulation space
    Vector3 velocity{0, 0, 0};
    Color startColor = Color::White();
    float startSize = 1;
    float startLifetime = 1;
    float remainingLifetime = 1;
    float rotation = 0;  // degrees
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.f;
        bool loop = true;
        MinMaxCurve startDelay{0.f};
        MinMaxCurve startLifetime{5.f};
        MinMaxCurve startSpeed{5.f};
        MinMaxCurve startSize{1.f};
        MinMaxCurve startRotation{0.f};
        MinMaxGradient startColor{Color::White()};
        float gravityModifier = 0;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct Burst {
        float time = 0;
        int minCount = 30, maxCount = 30;
        int cycleCount = 1;  // 0: every interval for ever
        float repeatInterval = 0.01f;
        float probability = 1.f;
        Burst() = default;
        Burst(float t, int count) : time(t), minCount(count), maxCount(count) {}
        Burst(float t, int count, int cycles, float interval)
            : time(t), minCount(count), maxCount(count), cycleCount(cycles), repeatInterval(interval) {}
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.f};  // particles per second
        std::vector<Burst> bursts;
        void SetBursts(std::vector<Burst> b) { bursts = std::move(b); }
        int burstCount() const { return static_cast<int>(bursts.size()); }
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.f;
        float angle = 25.f;  // cone half-angle, degrees
        Vector3 scale{1, 1, 1};
    };


    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);  // settings only; the copy has no particles

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Adds count particles now, playing or not (a stopped system then plays them out).
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& GetParticles() const { return particles_; }
    void SetParticles(std::vector<Particle> p) { particles_ = std::move(p); }
    Vector3 WorldPosition(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Simulate();  // animators phase: one frame
    void Simulate(float dt);

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlaySelf();
    void EmitOne();
    void RunEmission(float dt);
    void RestartEmission();

    std::vector<Particle> particles_;
    std::vector<int> burstCycles_;  // cycles fired this loop, per burst
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float delay_ = 0;
    double rateCarry_ = 0;
};

}  // namespace engine
