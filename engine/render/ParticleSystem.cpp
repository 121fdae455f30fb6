/*
 * Spawns particles and ages and moves them, one step at a time. Simulate first ages and moves the
 * living ones, then RunEmission turns the step into bursts and a steady rate, calling EmitOne for
 * each particle. Three flags carry the state between calls: playing_ lets Simulate run, paused_
 * holds it, and emitting_ lets it spawn. Play, Stop, Pause and Clear apply to the list that
 * Targets builds, by default with the child systems.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/physics3d/Physics.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Constant mode uses up no random number, so changing a curve's mode shifts the later draws of a
// seeded run.
float MinMaxCurve::Draw() const { return mode == Mode::Constant ? constant : Random::Range(constantMin, constantMax); }

Color MinMaxGradient::Draw() const {
    if (mode == Mode::Color) return color;
    // One random value blends the whole colour, so the channels don't vary independently.
    return Color::Lerp(colorMin, colorMax, Random::Value());
}

// Flags, timers and burst counts take their in-class defaults, so a copy starts out stopped.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o), main(o.main), emission(o.emission), shape(o.shape) {}

void ParticleSystem::Awake() {
    if (auto* sys = RenderSystem::Get()) sys->Add(this);
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // time_, delay_ and the burst counts keep their old values here; the next PlaySelf resets them
    // because playing_ is false by then.
    particles_.clear();
    playing_ = paused_ = emitting_ = false;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    auto all = gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    if (all.empty() || all.front() != this) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::RestartEmission() {
    time_ = 0;
    rateCarry_ = 0;
    burstCycles_.assign(emission.bursts.size(), 0);
    delay_ = std::max(0.f, main.startDelay.Draw());
}

void ParticleSystem::PlaySelf() {
    // Resuming from a pause keeps the clock, the burst counts and the particles.
    if (paused_) {
        paused_ = false;
        return;
    }
    // Playing while already emitting changes nothing. A system that is only playing out its last
    // particles goes on below: emission restarts from time 0 and the living particles stay.
    if (playing_ && emitting_) return;
    RestartEmission();
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Play(bool withChildren) {
    for (auto* p : Targets(withChildren)) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (auto* p : Targets(withChildren)) {
        p->emitting_ = false;
        // Without this, the remaining particles of a paused system would stay frozen instead of
        // playing out.
        p->paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_.clear();
        // With particles left, playing_ stays true and Simulate clears it once the last one is
        // gone.
        if (p->particles_.empty()) p->playing_ = false;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (auto* p : Targets(withChildren))
        if (p->playing_) p->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (auto* p : Targets(withChildren)) p->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    // Playing without emitting makes Simulate age these particles while rate and bursts stay off.
    if (!particles_.empty() && !playing_) {
        playing_ = true;
        emitting_ = false;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World || !transform()) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::EmitOne() {
    // At the limit the new particle is dropped; no older one makes room for it.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Vector3 pos(0, 0, 0), dir(0, 0, 1);
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Cone: {
                Vector2 u = Random::InsideUnitCircle();
                float a = shape.angle * Mathf::Deg2Rad;
                pos = Vector3(u * shape.radius, 0);
                // The distance from the centre sets the tilt as well as the start point. With a 25
                // degree angle, a particle at the centre flies straight along z, one halfway out
                // tilts about 13 degrees and one on the rim the full 25.
                dir = Normalized(Vector3(u.x * std::sin(a), u.y * std::sin(a), std::cos(a)));
                break;
            }
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                dir = Random::OnUnitSphere();
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                pos = dir * (shape.radius * Random::Value());
                break;
            }
            case ParticleSystemShapeType::Circle: {
                Vector2 u = Random::InsideUnitCircle();
                pos = Vector3(u * shape.radius, 0);
                Vector3 out = Normalized(Vector3(u, 0));
                // A point at the exact centre has no outward direction, so it falls back to +x
                // instead of standing still.
                dir = Magnitude(out) > 0 ? out : Vector3(1, 0, 0);
                break;
            }
            case ParticleSystemShapeType::Box:
                pos = Vector3(Random::Range(-0.5f, 0.5f) * shape.scale.x, Random::Range(-0.5f, 0.5f) * shape.scale.y,
                              Random::Range(-0.5f, 0.5f) * shape.scale.z);
                break;
        }
    }
    Particle p;
    float speed = main.startSpeed.Draw();
    p.position = pos;
    p.velocity = dir * speed;
    // World-space particles are converted once, at birth, so later movement of the object doesn't
    // carry them along.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    }
    p.startLifetime = main.startLifetime.Draw();
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Draw();
    p.startColor = main.startColor.Draw();
    p.rotation = main.startRotation.Draw();
    if (p.remainingLifetime > 0) particles_.push_back(p);
}

void ParticleSystem::RunEmission(float dt) {
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return;
        // The part of the step left after the delay still emits. With a delay of 0.25 and steps of
        // 0.1, the third step leaves -0.05, so emission runs for 0.05.
        dt = -delay_;
        delay_ = 0;
    }
    burstCycles_.resize(emission.bursts.size(), 0);
    float duration = std::max(main.duration, 1e-3f);
    float end = time_ + dt;
    // Walk the frame loop by loop, so bursts of every loop passed fire.
    for (int guard = 0; guard < 1000; ++guard) {
        // With duration 5, time_ 4.9 and dt 0.3, end is 5.2: the first pass covers 0.1 up to the
        // loop's end, the second starts at 0 and covers the remaining 0.2.
        float stepEnd = std::min(end, duration);
        float step = std::max(0.f, stepEnd - time_);
        time_ = stepEnd;
        if (emission.enabled) {
            for (size_t j = 0; j < emission.bursts.size(); ++j) {
                const Burst& b = emission.bursts[j];
                // The lower bound makes each cycle fall later than the one before; with an
                // interval of 0, an endless burst would never leave the while loop.
                float interval = std::max(b.repeatInterval, 1e-4f);
                while ((b.cycleCount <= 0 || burstCycles_[j] < b.cycleCount) &&
                       b.time + burstCycles_[j] * interval <= time_ + 1e-6f) {
                    // Counted before the probability roll, so a failed roll uses up its cycle and
                    // isn't tried again.
                    ++burstCycles_[j];
                    if (b.probability < 1 && Random::Value() > b.probability) continue;
                    int n = Random::RangeInclusive(b.minCount, b.maxCount);
                    for (int i = 0; i < n; ++i) EmitOne();
                }
            }
            // The fraction is carried to the next step, so low rates still emit. At rate 10 and
            // steps of 0.016, each step adds 0.16; the seventh reaches 1.12, emits one particle
            // and keeps 0.12.
            rateCarry_ += static_cast<double>(std::max(0.f, emission.rateOverTime.Draw())) * step;
            int n = static_cast<int>(std::floor(rateCarry_));
            rateCarry_ -= n;
            for (int i = 0; i < n; ++i) EmitOne();
        }
        if (end < duration) return;
        if (!main.loop) {
            emitting_ = false;
            return;
        }
        end -= duration;
        time_ = 0;
        // The new loop may fire its bursts again, while rateCarry_ is kept so the steady rate runs
        // evenly across the seam. If the step ends exactly here, bursts at time 0 wait for the
        // next step.
        burstCycles_.assign(emission.bursts.size(), 0);
        if (end <= 0) return;
    }
}

void ParticleSystem::Simulate() {
    float dt = main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    // The speed factor is applied only here; callers of the overload below pass time that is
    // already scaled.
    Simulate(dt * main.simulationSpeed);
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || paused_) return;
    Vector3 g = Physics::gravity * main.gravityModifier;  // particles fall with the 3D gravity
    // Gravity is given in world space, while local particles keep their velocities in the object's
    // space.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform())
        g = transform()->InverseTransformDirection(g);
    std::erase_if(particles_, [&](Particle& p) {
        p.remainingLifetime -= dt;
        // Summed frame times fall a hair short of the lifetime; don't keep it a frame longer.
        if (p.remainingLifetime <= 1e-5f) return true;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        return false;
    });
    // Emission comes after ageing, so a new particle keeps its full lifetime and start position
    // for the frame it appears in.
    if (emitting_) RunEmission(dt);
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
