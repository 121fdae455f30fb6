/*
 * Drives a toy's relax gauge in a scene built in code and checks how pushes, idle time and level
 * changes move its slider, emoji and heart. A test usually opens a toy, steps one frame so that
 * the gauge starts, then alternates pushes with simulated time and reads the slider. The score
 * goes from the record list in firebase, matched by the toy name selected in home, into the
 * gauge's own copy, which sets how much a push adds. OpenToy fills the toy and gauge pointers of
 * the fixture, so it has to run before a push or a read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ServicesFixture.h"

using namespace engine;
using namespace game;

class CanvasProcessRelaxTest : public testsupport::ServicesTest {
protected:
    // A toy object with its gauge (0..100), scored `score` per push.
    CanvasProcessRelax* OpenToy(int score, const std::string& id = "RELAXTOY") {
        // The selected name and the only record share the id, which is how the gauge finds its
        // score. A test that wants no match clears the list before the first frame.
        home->nameToySelect = id;
        firebase->processRelaxDatas = {ProcessRelaxData(id, score)};
        // The scope stays open until the return, so slider, emoji and heart are all wired inside
        // it.
        BuildScope build;
        toy = GameObject::Create("Scene/" + id);
        toy->AddComponent<RegisteredSingletonInit>();
        gauge = toy->AddComponent<CanvasProcessRelax>();
        auto* sliderRect = RectTransform::Create("Slider", toy->transform());
        auto* s = sliderRect->gameObject()->AddComponent<Slider>();
        s->SetMaxValue(100);
        s->SetValue(40);  // the gauge starts empty whatever the scene left
        gauge->slider = s;
        gauge->emoji = RectTransform::Create("Emoji", toy->transform())->gameObject()->AddComponent<Image>();
        for (int i = 0; i < 5; ++i)
            gauge->emojiChanges.push_back(Sprite::Create("emoji" + std::to_string(i), 50.f + i, 50));
        gauge->effectHeart = GameObject::Create("Heart", toy->transform());
        return gauge;
    }
    float value() const { return gauge->slider->value(); }
    // Adds one times the score and allows the idle drain. The slider rises over the following
    // frames, so time has to be stepped before the new value can be read.
    void Push() { gauge->SetRelax(1, true, 0.2f); }

    GameObject* toy = nullptr;
    CanvasProcessRelax* gauge = nullptr;
};

TEST_F(CanvasProcessRelaxTest, StartsEmptyWithTheRunningToysScore) {
    OpenToy(10);
    StepFrames(1);
    EXPECT_EQ(CanvasProcessRelax::Instance(), gauge);
    EXPECT_EQ(gauge->processRelaxData, ProcessRelaxData("RELAXTOY", 10));
    EXPECT_EQ(value(), 0);
    EXPECT_TRUE(gauge->isReduced);
    EXPECT_FALSE(gauge->effectHeart->activeSelf());
    EXPECT_EQ(gauge->emoji->sprite, gauge->emojiChanges[0]);
    EXPECT_EQ(gauge->emoji->rectTransform()->sizeDelta(), Vector2(50, 50));  // the sprite's own size
}

TEST_F(CanvasProcessRelaxTest, ToyWithoutARecordNeverRises) {
    OpenToy(10);
    // Cleared after the toy is built but before its first frame, so the lookup finds nothing and
    // the score falls back to 0. A push then adds 1 * 0.
    firebase->processRelaxDatas.clear();
    StepFrames(1);
    EXPECT_EQ(gauge->processRelaxData, ProcessRelaxData("RELAXTOY", 0));
    Push();
    StepSeconds(0.6);
    EXPECT_EQ(value(), 0);
    EXPECT_GT(gauge->timeReduced, 0);  // the push still restarted the idle timer
}

TEST_F(CanvasProcessRelaxTest, SpacedPushesAddTheWholeScoreFastOnesLess) {
    OpenToy(10);
    StepFrames(1);
    // Half a second is enough for a rise to finish, so the pushes end at exactly 10, 20 and 30.
    for (int i = 1; i <= 3; ++i) {
        Push();
        StepSeconds(0.5);
        EXPECT_FLOAT_EQ(value(), 10.f * i) << "push " << i;
    }
    // 0.1 s apart: each push adds 10 to the value reached so far.
    for (int i = 0; i < 3; ++i) {
        Push();
        StepSeconds(0.1);
    }
    // Three finished pushes would lift 30 to 60. Cut short after 0.1 s they stay below 50, because
    // a new push aims from the value reached and not from the previous target.
    EXPECT_LT(value(), 50);
    const float before = value();
    Push();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(value(), before + 10);
    EXPECT_LT(value(), 60);
}

TEST_F(CanvasProcessRelaxTest, PushesClampAtTheTopAndTheFullGaugeTimerLogs) {
    OpenToy(60);
    StepFrames(1);
    Push();
    StepSeconds(0.5);
    // 60 + 60 would be 120, so this second push is the one that meets the limit of 100.
    Push();
    StepSeconds(0.5);
    EXPECT_EQ(value(), 100);
    // Held full by idle-timer restarts: one log every 2 s.
    for (int i = 0; i < 245; ++i) {
        // A count of 0 adds nothing to the value but still restarts the idle timer.
        gauge->SetRelax(0, true, 0.2f);
        StepFrames(1);
    }
    EXPECT_EQ(value(), 100);
    // 245 frames at 60 a second are about 4.1 s. Even with the part of the last half second
    // already spent at 100 that is under 6 s, so two periods of 2 s fit and a third does not.
    EXPECT_EQ(log.Count("Coin Relax Update +2Coin"), 2);
}

// Score times pushes gives the value the drain starts from, for example 10 * 3 = 30.
struct DrainCase {
    int score;
    int pushes;
    double drainSeconds;  // from the start of the drain
};

class RelaxDrainTest : public CanvasProcessRelaxTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(RelaxDrainTest, DrainStartsOneSecondAfterTheLastPushAndTakesAtMostFiveSeconds) {
    const auto c = GetParam();
    OpenToy(c.score);
    StepFrames(1);
    for (int i = 0; i < c.pushes; ++i) {
        Push();
        StepSeconds(0.5);
    }
    const float full = value();
    // The loop already stepped 0.5 s after the last push, so this makes 0.95 s. The next 0.1 s
    // crosses the one-second mark and leaves the drain about 0.05 s old.
    StepSeconds(0.45);  // 0.95 s after the last push
    EXPECT_FALSE(gauge->isTu);
    EXPECT_EQ(value(), full);
    StepSeconds(0.1);
    EXPECT_TRUE(gauge->isTu);
    // Stops about 0.15 s before the expected end, where something must be left. The 0.2 s after it
    // passes the end by about 0.05 s.
    StepSeconds(c.drainSeconds - 0.2);
    EXPECT_GT(value(), 0);
    StepSeconds(0.2);
    EXPECT_EQ(value(), 0);
}

// The times fit one second per point with a limit of 5 s: 3 points take 3 s, while 10, 30 and 100
// points all take 5 s.
INSTANTIATE_TEST_SUITE_P(Values, RelaxDrainTest,
                         ::testing::Values(DrainCase{3, 1, 3}, DrainCase{10, 1, 5}, DrainCase{10, 3, 5},
                                           DrainCase{50, 2, 5}),
                         [](const auto& info) {
                             return "Score" + std::to_string(info.param.score) + "x" +
                                    std::to_string(info.param.pushes);
                         });

TEST_F(CanvasProcessRelaxTest, PushDuringTheDrainRisesFromWhereItStands) {
    OpenToy(10);
    StepFrames(1);
    for (int i = 0; i < 5; ++i) {
        Push();
        StepSeconds(0.5);
    }
    StepSeconds(1 + 2);  // two seconds into the drain
    const float reached = value();
    // The value has to lie strictly between empty and the 50 of five pushes, or the sum below
    // would not show a rise that starts in mid-drain.
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, 50);
    Push();
    EXPECT_FALSE(gauge->isTu);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(value(), reached + 10);
    // Now 0.9 s after the push, still inside the idle second, so only a drain left over from
    // before could have lowered the value.
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(value(), reached + 10);  // the drain did not resume
}

TEST_F(CanvasProcessRelaxTest, IdleTimerRestartEveryFrameHoldsTheGauge) {
    OpenToy(30);
    StepFrames(1);
    Push();
    StepSeconds(0.5);
    // 600 frames are 10 s, far beyond the idle second, yet each restart puts the drain off again.
    for (int i = 0; i < 600; ++i) {
        gauge->SetRelax(0, true, 0.2f);
        StepFrames(1);
    }
    EXPECT_EQ(value(), 30);
    EXPECT_FALSE(gauge->isTu);
    StepSeconds(1.05);
    EXPECT_TRUE(gauge->isTu);
}

TEST_F(CanvasProcessRelaxTest, WithoutIdleDrainTheGaugeStays) {
    OpenToy(30);
    StepFrames(1);
    gauge->SetRelax(1, false, 0.2f);
    StepSeconds(3);
    EXPECT_EQ(value(), 30);
    EXPECT_FALSE(gauge->isReduced);
}

TEST_F(CanvasProcessRelaxTest, EachNewLevelIsGreetedWithOneHeart) {
    OpenToy(10);
    StepFrames(1);
    std::vector<int> greeted;
    bool prev[4] = {};
    int heartFrames = 0;
    // Records only the change from false to true, so a flag that stays set is listed once and the
    // list keeps the order in which levels were reached.
    auto watch = [&] {
        const bool now[4] = {gauge->isFx1, gauge->isFx2, gauge->isFx3, gauge->isFx4};
        for (int i = 0; i < 4; ++i) {
            if (now[i] && !prev[i]) greeted.push_back(i + 1);
            prev[i] = now[i];
        }
        if (gauge->effectHeart->activeSelf()) ++heartFrames;
    };
    auto run = [&](double seconds) {
        // Steps single frames because watch has to see each one. Adding 0.5 rounds to the nearest
        // frame: 0.5 s gives 30 frames and 1/60 s gives exactly one.
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) {
            StepFrames(1);
            watch();
        }
    };
    for (int i = 0; i < 10; ++i) {
        Push();
        run(0.5);
    }
    EXPECT_EQ(value(), 100);
    EXPECT_EQ(greeted, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(gauge->emoji->sprite, gauge->emojiChanges[4]);
    run(1);
    EXPECT_FALSE(gauge->effectHeart->activeSelf());  // 0.667 s after the last greeting
    EXPECT_GT(heartFrames, 4 * 30);

    // Drain to about 50 (level 2), then rise to about 70 (level 3).
    greeted.clear();
    while (value() > 50) run(1.0 / 60);
    // Falling from 100 passes levels 3 and 2 without greeting them; only a rise does that.
    EXPECT_TRUE(greeted.empty());
    EXPECT_EQ(CanvasProcessRelax::LevelOf(value()), 2);
    // One push leads to about 60, still level 2 because level 3 starts at 61. The second leads to
    // about 70.
    Push();
    run(0.5);
    Push();
    run(0.5);
    EXPECT_EQ(CanvasProcessRelax::LevelOf(value()), 3);
    EXPECT_EQ(greeted, (std::vector<int>{3}));
    EXPECT_TRUE(gauge->effectHeart->activeSelf());
}

TEST_F(CanvasProcessRelaxTest, LevelThresholds) {
    // The pairs sit just below and exactly on each threshold: 21, 41, 61 and 81 already belong to
    // the higher level.
    const std::pair<float, int> cases[] = {{0, 0},     {20.9f, 0}, {21, 1},    {40.9f, 1}, {41, 2},
                                           {60.9f, 2}, {61, 3},    {80.9f, 3}, {81, 4},    {100, 4}};
    for (auto [v, level] : cases) EXPECT_EQ(CanvasProcessRelax::LevelOf(v), level) << v;
}

TEST_F(CanvasProcessRelaxTest, NextToyGetsAFreshGaugeAndLateCallsDoNothing) {
    OpenToy(50);
    StepFrames(1);
    Push();
    StepSeconds(0.5);
    auto* old = gauge;
    Destroy(toy);
    old->SetRelax(1, true, 0.2f);  // same frame: the object is going
    StepFrames(1);
    EXPECT_EQ(CanvasProcessRelax::Instance(), nullptr);

    OpenToy(20, "OTHER");
    StepFrames(1);
    EXPECT_EQ(CanvasProcessRelax::Instance(), gauge);
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(gauge->processRelaxData.Score, 20);
}

// A toy that pushes every physics step leaves no trace in the gauge: the call
// record is a test aid the game never switches on.
TEST_F(CanvasProcessRelaxTest, TheGameKeepsNoRecordOfPushes) {
    // The flag is static and shared by the tests of this process, so it is set here and not
    // assumed.
    CanvasProcessRelax::recordCalls = false;
    OpenToy(5);
    for (int i = 0; i < 20000; ++i) Push();
    EXPECT_TRUE(gauge->relaxCalls.empty());
    // A vector that was filled and then cleared would keep its storage, so a capacity of 0 shows
    // that nothing was ever stored.
    EXPECT_EQ(gauge->relaxCalls.capacity(), 0u);
}
