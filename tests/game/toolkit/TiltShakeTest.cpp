/*
 * Checks shake detection and tilt control, from the bare filter up to the components that use it.
 * ShakeDetector is fed readings directly, one Step per frame, and compares each reading with a
 * smoothed value that trails behind it. InputAcceleration and ShakeTrigger are then driven through
 * the scripted acceleration source, and their effect is read from ball velocities, the vibration
 * count and callbacks. Balls have no gravity, so velocity comes from tilt or a kick alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ToolkitFixture.h"
#include "engine/Time.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/InputAcceleration.h"
#include "game/toolkit/ShakeDetector.h"
#include "game/toolkit/ShakeTrigger.h"

using namespace engine;
using namespace game;

namespace {

struct DetectorCase {
    const char* name;
    float interval, kernel;
    Vector3 start;
    std::vector<std::pair<Vector3, int>> readings;  // reading, frames held
    // Total over all the readings of the case, not per reading.
    int shakingFrames;
};

// Each step moves the smoothed value by interval / kernel of the gap, and what remains of the gap
// is held against the threshold. With 1/60 and 1, the jump of 1.95 in the case just under the
// threshold leaves 1.95 * 59/60 = 1.92, below 2, while the single jolt of 3 leaves 2.95 and counts
// once.
TEST(ShakeDetectorTest, ShakingFrames) {
    const Vector3 flat{0, 0, -1};
    const DetectorCase cases[] = {
        {"lying still", 1 / 60.f, 1, flat, {{flat, 120}}, 0},
        {"tilted slowly", 1 / 60.f, 1, {0, -1, 0}, {{{0.5f, -0.8f, 0}, 120}}, 0},
        // |d| = 3 (59/60)^k stays at 2 or more for k = 1..24.
        {"3 g jolt held", 1 / 60.f, 1, flat, {{{0, 0, 2}, 60}}, 24},
        {"one jolt frame", 1 / 60.f, 1, flat, {{{0, 0, 2}, 1}, {flat, 60}}, 1},
        {"just under the threshold", 1 / 60.f, 1, flat, {{{0, 0, 0.95f}, 1}}, 0},
        // A factor above 1 would overshoot and read every frame as shaking.
        {"factor clamped to 1", 2, 1, flat, {{{0, 0, 2}, 10}}, 0},
        {"no kernel width follows at once", 1 / 60.f, 0, flat, {{{0, 0, 2}, 10}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShakeDetector d;
        // The smoothed value starts at the case's own reading; starting elsewhere would make the
        // first frames look like a jolt.
        d.Restart(c.start, c.interval, c.kernel);
        int shaking = 0;
        for (auto& [reading, n] : c.readings)
            for (int i = 0; i < n; ++i) shaking += d.Step(reading, ShakeDetector::kThreshold) ? 1 : 0;
        EXPECT_EQ(shaking, c.shakingFrames);
    }
}

class TiltTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        MakeShell();
    }
    GameObject* Ball(float x, const char* tag = "Untagged") {
        auto* go = GameObject::Create("Ball");
        go->tag = tag;
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<CircleCollider2D>();
        go->AddComponent<SpriteRenderer>();
        go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        return go;
    }
    // Balls at rest, tilt and jolts through the scripted source.
    InputAcceleration* MakeTilt(int balls, const std::function<void(InputAcceleration&)>& settings = nullptr) {
        auto* tilt = GameObject::Create("Tilt")->AddComponent<InputAcceleration>();
        // The empty slot stays at index 0 in each tilt built here, so the component has to cope
        // with a null entry and real balls start at index 1.
        tilt->palle.push_back(nullptr);  // a slot a toy fills later
        for (int i = 0; i < balls; ++i) tilt->palle.push_back(Ball(2.f * i));
        if (settings) settings(*tilt);
        StepFrames(1);
        return tilt;
    }
    Vector2 Velocity(InputAcceleration* tilt, int ball) {
        // The + 1 steps over the empty slot that MakeTilt puts first.
        return tilt->palle[static_cast<size_t>(ball) + 1]->GetComponent<Rigidbody2D>()->velocity();
    }
    void PhysicsFrame() { engine->StepFrames(1, Time::fixedDeltaTime); }  // exactly one step
};

struct ForceCase {
    const char* name;
    Vector3 tilt;
    bool xAxisOnly;
    Vector2 force;
};

TEST_F(TiltTest, TiltForcePerPhysicsStep) {
    const ForceCase cases[] = {
        {"small tilt", {0.15f, 0.1f, -0.98f}, false, {0, 0}},
        {"sideways", {0.3f, 0, -0.95f}, false, {21, 0}},
        {"both axes", {0.3f, 0.4f, -0.87f}, false, {21, 28}},
        {"x axis only", {0.3f, 0.4f, -0.87f}, true, {21, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tilt = MakeTilt(2, [&](InputAcceleration& t) { t.xAxisOnly = c.xAxisOnly; });
        input->source().SetAcceleration(c.tilt);
        PhysicsFrame();
        for (int b = 0; b < 2; ++b) {
            Vector2 v = Velocity(tilt, b);
            EXPECT_NEAR(v.x, c.force.x * Time::fixedDeltaTime, 1e-4);
            EXPECT_NEAR(v.y, c.force.y * Time::fixedDeltaTime, 1e-4);
        }
        // Back to lying flat before the next case builds its tilt, so that it doesn't start under
        // the old reading.
        input->source().SetAcceleration({0, 0, -1});
        Destroy(tilt->gameObject());
        // The list is read after its owner was passed to Destroy, which relies on the removal
        // happening later, in the step below.
        for (auto& b : tilt->palle) Destroy(b);
        StepFrames(1);
    }
}

TEST_F(TiltTest, ShakeKicksEveryBallWithOnePulse) {
    auto* tilt = MakeTilt(3);
    // Index 3 is the third ball because of the empty first slot, which leaves balls 0 and 1 to
    // check.
    Destroy(tilt->palle[3]);  // a ball gone meanwhile is skipped
    input->Shake({0, 0, 3});  // straight up: no tilt force, only the kick
    EXPECT_EQ(VibrateCount(), 1);
    for (int b = 0; b < 2; ++b) EXPECT_NEAR(Magnitude(Velocity(tilt, b)), tilt->potenzaShake, 1e-2);
    EXPECT_NE(Velocity(tilt, 0), Velocity(tilt, 1));  // each its own direction
}

TEST_F(TiltTest, InitAgainKeepsTheThreshold) {
    auto* tilt = MakeTilt(1);
    for (int i = 0; i < 5; ++i) tilt->Init(false);
    input->Shake({0, 0, 1.9f});
    EXPECT_EQ(VibrateCount(), 0);
    // A quiet second lets the smoothed value settle back to rest, so the second shake is measured
    // from there and not from the tail of the first.
    input->Frames(60);
    input->Shake({0, 0, 2.1f});
    EXPECT_EQ(VibrateCount(), 1);
}

TEST_F(TiltTest, RecolourGivesTaggedBallsOneColour) {
    const std::vector<Color> colours{Color::Red(), Color::Green(), Color::Blue()};
    auto* tilt = GameObject::Create("Tilt")->AddComponent<InputAcceleration>();
    tilt->isRandomColor = true;
    tilt->colorRandoms = colours;
    tilt->palle = {Ball(0, "RandomColor"), Ball(2, "RandomColor"), Ball(4)};
    StepFrames(1);
    Color a = tilt->palle[0]->GetComponent<SpriteRenderer>()->color;
    EXPECT_EQ(tilt->palle[1]->GetComponent<SpriteRenderer>()->color, a);
    // The pick is random, so the test can ask only that the colour comes from the list.
    EXPECT_NE(std::find(colours.begin(), colours.end(), a), colours.end());
    EXPECT_EQ(tilt->palle[2]->GetComponent<SpriteRenderer>()->color, Color::White());
}

TEST_F(TiltTest, PauseStopsTiltButNotTheShakeTrigger) {
    auto* tilt = MakeTilt(1);
    auto* trigger = GameObject::Create("Dice")->AddComponent<ShakeTrigger>();
    int shakes = 0;
    trigger->callbackShake.AddSceneListener([&] { ++shakes; });
    StepFrames(1);
    home->isGamePause = true;
    input->source().SetAcceleration({0.5f, 0, -0.87f});
    PhysicsFrame();
    EXPECT_EQ(Velocity(tilt, 0), Vector2(0, 0));
    input->Shake({0, 0, 3});
    EXPECT_EQ(VibrateCount(), 0);
    EXPECT_EQ(Velocity(tilt, 0), Vector2(0, 0));
    EXPECT_EQ(shakes, 1);
}

TEST_F(TiltTest, ShakeTriggerEndsTheShakeAfterAQuietSpell) {
    auto* trigger = GameObject::Create("Dice")->AddComponent<ShakeTrigger>();
    std::vector<int> shakeFrames, fineFrames;
    trigger->callbackShake.AddSceneListener([&] { shakeFrames.push_back(Time::frameCount); });
    trigger->callbackFineShake.AddSceneListener([&] { fineFrames.push_back(Time::frameCount); });
    StepFrames(1);
    // The jump of 3 is held for 30 frames, but the filter catches up after 24. When the reading
    // drops back, the smoothed value has moved about 1.19 from rest, too little to count as a
    // second shake.
    input->Shake({0, 0, 3}, 30);
    input->Frames(120);
    ASSERT_EQ(shakeFrames.size(), 24u);  // every shaking frame, no debounce
    // 24 calls spanning 23 frames means they came on consecutive frames.
    EXPECT_EQ(shakeFrames.back() - shakeFrames.front(), 23);
    ASSERT_EQ(fineFrames.size(), 1u);
    // The end callback follows the last shaking frame by 0.7 s, about 42 frames, with one and a
    // half frames of slack.
    EXPECT_NEAR((fineFrames[0] - shakeFrames.back()) / 60.0, 0.7, 1.5 / 60);
}

}  // namespace
