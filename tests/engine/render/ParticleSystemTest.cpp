/*
 * Checks how a particle system emits, ages, pauses and stops, by stepping whole frames of 1/60 s
 * and counting live particles. A fixture builds one object that carries both a script and a
 * particle system, so a test can drive the system from outside or from within a script's Update.
 * Expected counts depend on the exact frame, so changing a step count in the middle of a test
 * shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Runs a callback from Update, where game scripts stop and start effects.
class Script : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

}  // namespace

class Particles : public testsupport::EngineTest {
protected:
    // The settings are assigned while the BuildScope is alive, and it ends when this returns. With
    // no loop, a rate of zero and no bursts, nothing is emitted until a test asks for it. Each
    // call replaces go and script, so they refer to the latest object.
    ParticleSystem* Make(bool playOnAwake) {
        BuildScope build;
        go = GameObject::Create("Sparks");
        script = go->AddComponent<Script>();
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = playOnAwake;
        ps->main.loop = false;
        ps->main.duration = 0.5f;
        ps->main.startLifetime = 1.f;
        ps->emission.rateOverTime = 0.f;
        return ps;
    }
    GameObject* go = nullptr;
    Script* script = nullptr;
};

TEST_F(Particles, BurstEmitsItsCountAndParticlesDieAtTheirLifetime) {
    auto* ps = Make(false);
    ps->emission.SetBursts({ParticleSystem::Burst(0, 12), ParticleSystem::Burst(0.25f, 3, 2, 0.1f)});
    ps->main.startColor = Color::Red();
    ps->main.startSize = MinMaxCurve(0.5f, 1.5f);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    StepFrames(1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 12);
    for (auto& p : ps->GetParticles()) {
        EXPECT_EQ(p.startColor, Color::Red());
        EXPECT_GE(p.startSize, 0.5f);
        EXPECT_LE(p.startSize, 1.5f);
    }
    StepFrames(20);  // 0.35 s: the second burst's two cycles at 0.25 and 0.35
    // 12 from the first burst plus two cycles of 3. Nothing has died yet, as the oldest particle
    // is about 0.35 s old.
    EXPECT_EQ(ps->particleCount(), 18);
    EXPECT_TRUE(ps->isEmitting());
    StepFrames(20);  // past the 0.5 s duration: no more emission
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    StepFrames(19);  // the first burst is 1 s old after 60 frames
    EXPECT_EQ(ps->particleCount(), 18);
    // Frame 61 takes the first 12 past their 1 s lifetime and leaves the 6 of the second burst.
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 6);
    // The last cycle, emitted at 0.35 s, dies at about 1.35 s. By frame 91, about 1.52 s, the
    // system is empty and stops playing by itself.
    StepFrames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, EmissionRunsAfterScriptsInTheSameFrame) {
    auto* ps = Make(false);
    ps->main.loop = true;
    ps->emission.rateOverTime = 600.f;  // 10 per frame
    int frame = 0;
    script->onUpdate = [&] {
        ++frame;
        if (frame == 1) ps->Play();
        if (frame == 3) ps->Stop();
    };
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 10);  // played in Update, emitted that frame
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 20);
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 20);  // stopped in Update: nothing emitted that frame
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until the last particle dies

    // Clearing removes the 20 live particles at once, so the system does not have to wait for them
    // to die before it counts as stopped.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, PlayOnAwakeEmitAndPauseAndASeedRepeatsARun) {
    auto run = [this](uint64_t seed) {
        // Seeded before the system is built and emits, so that its random draws start from a known
        // state. Two frames then let the random speeds show up in the positions that are compared.
        Random::InitState(seed);
        auto* ps = Make(true);
        ps->main.startSpeed = MinMaxCurve(1.f, 4.f);
        ps->emission.SetBursts({ParticleSystem::Burst(0, 5)});
        StepFrames(2);
        EXPECT_EQ(ps->particleCount(), 5);
        std::vector<Vector3> where;
        for (auto& p : ps->GetParticles()) where.push_back(p.position);
        Destroy(go);
        return where;
    };
    auto first = run(7), again = run(7), other = run(8);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);

    auto* ps = Make(false);
    // Emit on a stopped system also sets it playing, which the particles need in order to age.
    ps->Emit(4);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(ps->isPlaying());
    ps->Pause();
    StepFrames(120);
    EXPECT_EQ(ps->particleCount(), 4);  // paused: nobody ages
    ps->Play();
    // The paused frames add no age, so the full lifetime of 60 frames still has to pass, plus one
    // to drop the particles.
    StepFrames(61);
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(false);  // disabling clears
    EXPECT_TRUE(ps->isStopped());
}
