#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleLifetime : public testsupport::EngineTest {};

}  // namespace

// A fire weakened below nothing sets a negative lifetime: its effect then emits nothing,
// and a lifetime back above zero emits again.
TEST_F(ParticleLifetime, ANegativeOrZeroStartLifetimeEmitsNothing) {
    auto* ps = GameObject::Create("Flame")->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 60;
    for (float life : {-0.5f, 0.f}) {
        SCOPED_TRACE(life);
        ps->main.startLifetime = life;
        ps->Emit(5);
        StepFrames(10);
        EXPECT_EQ(ps->particleCount(), 0);
    }
    ps->main.startLifetime = 2;
    StepFrames(10);
    EXPECT_GT(ps->particleCount(), 0);
}
