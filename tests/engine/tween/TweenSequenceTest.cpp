/*
 * Builds tween sequences, steps the clock and compares positions and the order of callbacks, which
 * each append a word to a shared events list. Most tests use the same press, 1.5 s long, and
 * interrupt it at 0.25 s, halfway through its first move, by killing, pausing or completing it or
 * by destroying its owner. The others build their own sequences to cover dead targets, delays,
 * loops, refused additions and nesting. Several position tolerances are 0.04 because a linear
 * half-second move over one unit advances 1/30 per frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// An empty component to own the sequence. It can be destroyed apart from its GameObject, which
// leaves the transform that the steps move alive and readable.
class Owner : public Component {};

// A press: down over 0.5 s (with a scale joined for its first half), a callback,
// a 0.5 s hold, back up over 0.5 s.
class TweenSequenceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = GameObject::Create("owner")->AddComponent<Owner>();
        t = owner->transform();
    }

    // Join starts its tween together with the step appended before it, so the scale takes no time
    // of its own: 0.5 + 0.5 + 0.5 = 1.5 s. The sequence gets its own OnComplete, separate from
    // those of its steps.
    TweenSequence MakePress() {
        TweenSequence seq = Tween::Sequence(owner);
        seq.Append(Tween::MoveX(t, 1, 0.5f).SetEase(Ease::Linear).OnComplete([this] { events.push_back("down"); }))
            .Join(Tween::ScaleX(t, 2, 0.25f).SetEase(Ease::Linear))
            .AppendCallback([this] { events.push_back("pressed"); })
            .AppendInterval(0.5f)
            .Append(Tween::MoveX(t, 0, 0.5f).SetEase(Ease::Linear).OnComplete([this] { events.push_back("up"); }));
        seq.OnComplete([this] { events.push_back("end"); });
        return seq;
    }

    Owner* owner = nullptr;
    Transform* t = nullptr;
    std::vector<std::string> events;
};

TEST_F(TweenSequenceTest, StepsPlayInTurnWithCallbacksAtTheirEnds) {
    TweenSequence seq = MakePress();
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    StepSeconds(0.25);
    EXPECT_NEAR(t->position().x, 0.5f, 0.04f);
    EXPECT_NEAR(t->localScale.x, 2.f, 1e-4f);  // the joined scale ran alongside and is done
    EXPECT_TRUE(events.empty());
    StepSeconds(0.5);  // 0.75 s: holding at the bottom
    EXPECT_FLOAT_EQ(t->position().x, 1);
    // Both fall at 0.5 s; the step's own OnComplete comes before the callback appended after it.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "pressed"}));
    StepSeconds(0.5);  // 1.25 s: the way back read its start when its turn came
    EXPECT_NEAR(t->position().x, 0.5f, 0.04f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(t->position().x, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "pressed", "up", "end"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

// Whatever ends the sequence midway, nothing of it runs or calls back afterwards.
enum class Stop { Kill, KillByTarget, DestroyTarget, PauseThenKill };

class TweenSequenceStop : public TweenSequenceTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(TweenSequenceStop, NothingRunsAfterIt) {
    TweenSequence seq = MakePress();
    StepSeconds(0.25);
    switch (GetParam()) {
        case Stop::Kill:
            seq.Kill();
            break;
        case Stop::KillByTarget:
            // Found through the owner given to Tween::Sequence; the steps themselves target the
            // transform.
            EXPECT_GE(Tween::KillTweensOf(owner), 1);
            break;
        case Stop::DestroyTarget:
            Destroy(owner);
            break;
        case Stop::PauseThenKill:
            seq.Pause();
            // Long enough to pass the end of the first move at 0.5 s, so a pause that let time run
            // would leave "down" in events.
            StepSeconds(1);
            seq.Kill();
            break;
    }
    // Read after the stop, so the check below covers movement from here on.
    float x = t->position().x;
    StepSeconds(2);
    EXPECT_FLOAT_EQ(t->position().x, x);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, TweenSequenceStop,
                         ::testing::Values(Stop::Kill, Stop::KillByTarget, Stop::DestroyTarget, Stop::PauseThenKill));

TEST_F(TweenSequenceTest, PauseHoldsTheWholeTimelineAndPlayResumes) {
    TweenSequence seq = MakePress();
    StepSeconds(0.25);
    seq.Pause();
    float x = t->position().x;
    StepSeconds(3);
    EXPECT_FLOAT_EQ(t->position().x, x);
    EXPECT_TRUE(Tween::IsTweening(owner));
    // With true as second argument only playing tweens count, so the paused sequence is found
    // without it and not with it.
    EXPECT_FALSE(Tween::IsTweening(owner, true));
    seq.Play();
    StepSeconds(1.4);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "pressed", "up", "end"}));
}

TEST_F(TweenSequenceTest, CompletingPlaysEveryRemainingStepInOrder) {
    TweenSequence seq = MakePress();
    StepSeconds(0.25);
    seq.Complete();
    // No frame is stepped after Complete: the remaining steps and callbacks run inside the call,
    // and x ends at 0 because the last step moves back.
    EXPECT_FLOAT_EQ(t->position().x, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "pressed", "up", "end"}));
}

TEST_F(TweenSequenceTest, AStepWhoseTargetDiesIsSkippedAndTheRestPlays) {
    GameObject* lid = GameObject::Create("lid");
    TweenSequence seq = Tween::Sequence(owner);
    seq.Append(Tween::MoveY(lid->transform(), 5, 0.5f).OnComplete([this] { events.push_back("lid"); }))
        .Append(Tween::MoveX(t, 1, 0.5f).OnComplete([this] { events.push_back("body"); }));
    StepSeconds(0.2);
    // The lid is 0.2 s into its half second. Its callback is dropped, while the sequence, owned by
    // another object, goes on to the next step.
    Destroy(lid);
    StepSeconds(1);
    EXPECT_EQ(events, (std::vector<std::string>{"body"}));
    EXPECT_FLOAT_EQ(t->position().x, 1);
}

TEST_F(TweenSequenceTest, DelaysAndLoopsOfStepsCountInTheTimeline) {
    TweenSequence seq = Tween::Sequence();
    seq.SetDelay(0.5f);
    seq.Append(Tween::MoveX(t, 1, 0.25f).SetLoops(2, LoopType::Yoyo))
        .Append(Tween::MoveY(t, 1, 0.25f).SetDelay(0.25f))
        .InsertCallback(0.1f, [this] { events.push_back("early"); });
    // Two yoyo legs of 0.25 s, then a 0.25 s delay and a 0.25 s move make 1 s. The sequence's own
    // 0.5 s delay is left out, and the inserted callback at 0.1 s adds nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.f);
    StepSeconds(0.55);
    EXPECT_TRUE(events.empty());  // the sequence's own delay comes first
    StepSeconds(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"early"}));
    StepSeconds(0.58);  // 1.23 s: the yoyo is back, the delayed step is still waiting
    EXPECT_FLOAT_EQ(t->position().x, 0);
    // Timeline time is 1.23 - 0.5 = 0.73 s, just short of 0.75 s, where the second step's delay
    // ends.
    EXPECT_FLOAT_EQ(t->position().y, 0);
    StepSeconds(0.32);
    EXPECT_FLOAT_EQ(t->position().y, 1);
}

TEST_F(TweenSequenceTest, RefusesAddingOnceStartedOrTweensAlreadyPlaying) {
    TweenHandle running = Tween::MoveY(t, 3, 1);
    StepFrames(2);
    TweenSequence seq = Tween::Sequence(owner);
    seq.Append(running);
    EXPECT_EQ(ErrorCount(), 1);
    // The refusal leaves the sequence usable: this append is accepted and raises no further error.
    seq.Append(Tween::MoveX(t, 1, 0.5f));
    StepFrames(2);
    int called = 0;
    seq.AppendCallback([&] { ++called; });
    EXPECT_EQ(ErrorCount(), 2);
    StepSeconds(2);
    EXPECT_EQ(called, 0);
    EXPECT_FLOAT_EQ(t->position().x, 1);
    EXPECT_FLOAT_EQ(t->position().y, 3);  // the refused tween played on by itself
}

TEST_F(TweenSequenceTest, SequencesNest) {
    TweenSequence inner = Tween::Sequence();
    inner.Append(Tween::MoveX(t, 1, 0.25f)).AppendCallback([this] { events.push_back("inner"); });
    TweenSequence outer = Tween::Sequence(owner);
    outer.AppendInterval(0.25f).Append(inner).AppendCallback([this] { events.push_back("outer"); });
    StepSeconds(0.3);
    // On its own clock the inner sequence would have called back at 0.25 s. Nested after the
    // interval, it runs from 0.25 to 0.5 s instead.
    EXPECT_TRUE(events.empty());
    StepSeconds(0.3);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "outer"}));
    outer.Kill();
    EXPECT_FALSE(inner.IsActive());
}

}  // namespace
