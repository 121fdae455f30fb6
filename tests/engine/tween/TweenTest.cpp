/*
 * Covers the easing functions and then single tweens: timing, delays, loops, pausing, killing,
 * target death, rotation, paths and UI values. The pattern is to create a tween, step whole frames
 * and read the value it drives or the counters its callbacks raise. Steps are 1/60 s, so a 1 s
 * tween is half done after 30 frames and lands on the 60th. Without SetEase a tween uses OutQuad;
 * tests that check midway values mostly set Linear to keep the arithmetic plain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One ease with its spelling, used for parsing and for naming, and its value at time 0.5.
struct EaseCase {
    Ease ease;
    const char* name;
    float half;
};

// Derives from gtest's class directly, since evaluating and parsing an ease needs neither a scene
// nor a clock.
class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, EndsAndMiddle) {
    const EaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1), 1);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-4f);
    Ease parsed;
    // ASSERT rather than EXPECT: parsed has no initial value, so the test must stop here if
    // parsing fails.
    ASSERT_TRUE(Easing::Parse(c.name, parsed));
    EXPECT_EQ(parsed, c.ease);
    EXPECT_EQ(Easing::Name(c.ease), c.name);
}

// The Out values mirror the In ones as 1 - In(1 - x): InQuad gives 0.5 * 0.5 = 0.25 and OutQuad
// 0.75. InOut eases pass through 0.5 by symmetry. Elastic and Back leave the range 0 to 1 at this
// point, so code that uses an eased value can't assume it stays inside.
INSTANTIATE_TEST_SUITE_P(
    AllEases, EaseTable,
    ::testing::Values(
        EaseCase{Ease::Linear, "Linear", 0.5f}, EaseCase{Ease::InSine, "InSine", 0.292893f},
        EaseCase{Ease::OutSine, "OutSine", 0.707107f}, EaseCase{Ease::InOutSine, "InOutSine", 0.5f},
        EaseCase{Ease::InQuad, "InQuad", 0.25f}, EaseCase{Ease::OutQuad, "OutQuad", 0.75f},
        EaseCase{Ease::InOutQuad, "InOutQuad", 0.5f}, EaseCase{Ease::InCubic, "InCubic", 0.125f},
        EaseCase{Ease::OutCubic, "OutCubic", 0.875f}, EaseCase{Ease::InOutCubic, "InOutCubic", 0.5f},
        EaseCase{Ease::InQuart, "InQuart", 0.0625f}, EaseCase{Ease::OutQuart, "OutQuart", 0.9375f},
        EaseCase{Ease::InOutQuart, "InOutQuart", 0.5f}, EaseCase{Ease::InQuint, "InQuint", 0.03125f},
        EaseCase{Ease::OutQuint, "OutQuint", 0.96875f}, EaseCase{Ease::InOutQuint, "InOutQuint", 0.5f},
        EaseCase{Ease::InExpo, "InExpo", 0.03125f}, EaseCase{Ease::OutExpo, "OutExpo", 0.96875f},
        EaseCase{Ease::InOutExpo, "InOutExpo", 0.5f}, EaseCase{Ease::InCirc, "InCirc", 0.133975f},
        EaseCase{Ease::OutCirc, "OutCirc", 0.866025f}, EaseCase{Ease::InOutCirc, "InOutCirc", 0.5f},
        EaseCase{Ease::InElastic, "InElastic", -0.015625f},
        EaseCase{Ease::OutElastic, "OutElastic", 1.015625f},
        EaseCase{Ease::InOutElastic, "InOutElastic", 0.5f}, EaseCase{Ease::InBack, "InBack", -0.0876975f},
        EaseCase{Ease::OutBack, "OutBack", 1.0876975f}, EaseCase{Ease::InOutBack, "InOutBack", 0.5f},
        EaseCase{Ease::InBounce, "InBounce", 0.234375f}, EaseCase{Ease::OutBounce, "OutBounce", 0.765625f},
        EaseCase{Ease::InOutBounce, "InOutBounce", 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, UnknownNameIsRejected) {
    Ease e = Ease::Linear;
    // The name starts with a valid one, OutQuad, so matching by prefix would wrongly accept it.
    EXPECT_FALSE(Easing::Parse("OutQuadratic", e));
    EXPECT_FALSE(Easing::Parse("", e));
}

class TweenTest : public testsupport::EngineTest {
  protected:
    Transform* Make(const char* name = "t") { return GameObject::Create(name)->transform(); }
};

TEST_F(TweenTest, MoveReachesEndAtDurationWithDefaultOutQuad) {
    Transform* t = Make();
    int completed = 0;
    Tween::Move(t, {10, 0, 0}, 1).OnComplete([&] { ++completed; });
    StepFrames(30);
    EXPECT_NEAR(t->position().x, 7.5f, 0.01f);  // out-quad at half time
    // Frame 59 is still short of the end; the next one has to land on it exactly and complete in
    // that same frame.
    StepFrames(29);
    EXPECT_LT(t->position().x, 10);
    EXPECT_EQ(completed, 0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(t->position().x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::IsTweening(t));
    // Further frames must not report the completion again.
    StepFrames(10);
    EXPECT_EQ(completed, 1);
}

// A tween made in Update counts time from the next frame, so it ends exactly duration after it was made.
class StartsTween : public Component {
  public:
    int madeAt = -1, doneAt = -1;
    double madeTime = 0, doneTime = 0;
    void Update() override {
        // Update runs every frame, and -1 means no tween has been made yet; without this check a
        // new one would start each frame.
        if (madeAt >= 0) return;
        madeAt = Time::frameCount;
        madeTime = Time::time;
        Tween::MoveX(transform(), 1, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
            doneAt = Time::frameCount;
            doneTime = Time::time;
        });
    }
};

TEST_F(TweenTest, TweenMadeDuringAFrameStartsCountingNextFrame) {
    auto* c = GameObject::Create("maker")->AddComponent<StartsTween>();
    StepFrames(40);
    // 0.5 s is 30 frames. Counting the frame it was made in would finish the tween one frame
    // early.
    EXPECT_EQ(c->doneAt - c->madeAt, 30);
    EXPECT_NEAR(c->doneTime - c->madeTime, 0.5, 1e-4);
}

TEST_F(TweenTest, DelayHoldsAndStartValueIsReadWhenItStarts) {
    Transform* t = Make();
    int started = 0;
    Tween::MoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
    StepFrames(15);
    // A start value captured at creation would be 0, giving 5 halfway; read after the delay it is
    // 4, giving 4 + (10 - 4) / 2 = 7.
    t->localPosition.x = 4;  // moved by someone else during the delay
    StepFrames(15);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(t->position().x, 4);
    StepFrames(30);
    EXPECT_NEAR(t->position().x, 7, 0.01f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(t->position().x, 10);
}

TEST_F(TweenTest, LoopTypes) {
    Transform* yoyo = Make("yoyo");
    Transform* restart = Make("restart");
    Transform* incremental = Make("incremental");
    Transform* forever = Make("forever");
    int yoyoSteps = 0, foreverSteps = 0, foreverDone = 0;
    // SetLoops counts plays, so two yoyo plays are one trip out and one back, each ending with
    // OnStepComplete.
    Tween::MoveX(yoyo, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] {
        ++yoyoSteps;
    });
    Tween::MoveX(restart, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    Tween::MoveX(incremental, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
    // A count of -1 repeats without end, so OnComplete isn't reached.
    Tween::MoveX(forever, 1, 0.5f).SetLoops(-1).OnStepComplete([&] { ++foreverSteps; }).OnComplete([&] {
        ++foreverDone;
    });
    StepFrames(90);  // 1.5 s
    // Halfway through the second play, Yoyo is on its way back at 0.5, Restart is going up again
    // at 0.5, and Incremental builds on the first play: 1 + 0.5.
    EXPECT_NEAR(yoyo->position().x, 0.5f, 0.01f);
    EXPECT_NEAR(restart->position().x, 0.5f, 0.01f);
    EXPECT_NEAR(incremental->position().x, 1.5f, 0.01f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(yoyo->position().x, 0);  // back where it began
    EXPECT_EQ(yoyoSteps, 2);
    EXPECT_FLOAT_EQ(incremental->position().x, 2);
    EXPECT_TRUE(Tween::IsTweening(restart));
    StepFrames(60);
    EXPECT_FLOAT_EQ(restart->position().x, 1);
    EXPECT_FALSE(Tween::IsTweening(restart));
    StepSeconds(10);
    EXPECT_TRUE(Tween::IsTweening(forever));
    // 180 frames and 10 s make 13 s, or 26 plays of 0.5 s.
    EXPECT_EQ(foreverSteps, 26);
    EXPECT_EQ(foreverDone, 0);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroRealTimeGoesOn) {
    Transform* game = Make("game");
    Transform* real = Make("real");
    Tween::MoveX(game, 1, 0.5f);
    // SetUpdate(true) puts this tween on real time, which goes on while timeScale is 0.
    Tween::MoveX(real, 1, 0.5f).SetUpdate(true);
    Time::timeScale = 0;
    StepFrames(60);
    EXPECT_FLOAT_EQ(game->position().x, 0);
    EXPECT_FLOAT_EQ(real->position().x, 1);
    Time::timeScale = 1;
    StepFrames(30);
    EXPECT_FLOAT_EQ(game->position().x, 1);
}

TEST_F(TweenTest, KillStopsWithoutCallbacksOrJumpsToTheEnd) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    int aDone = 0, bDone = 0, aUpdates = 0;
    TweenHandle ha = Tween::MoveX(a, 10, 1).OnComplete([&] { ++aDone; }).OnUpdate([&] { ++aUpdates; });
    TweenHandle hb = Tween::MoveX(b, 10, 1).OnComplete([&] { ++bDone; });
    StepFrames(10);
    float at = a->position().x;
    int updates = aUpdates;
    // A plain Kill leaves the value where it is and calls nothing; Kill(true) sets the end value
    // and calls OnComplete.
    ha.Kill();
    hb.Kill(true);
    StepFrames(60);
    EXPECT_FLOAT_EQ(a->position().x, at);
    EXPECT_EQ(aUpdates, updates);
    EXPECT_EQ(aDone, 0);
    EXPECT_FLOAT_EQ(b->position().x, 10);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(ha.IsActive());
    // Setters on a dead handle still have to return something that can be chained.
    ha.SetDelay(1).OnComplete([&] { ++aDone; }).Kill(true);  // a dead handle does nothing
    EXPECT_EQ(aDone, 0);
}

TEST_F(TweenTest, KillByTargetAndObjectAndAll) {
    GameObject* go = GameObject::Create("go");
    auto* group = go->AddComponent<CanvasGroup>();
    Transform* other = Make("other");
    Tween::Scale(go->transform(), 2, 1);
    Tween::Fade(group, 0, 1);
    Tween::MoveX(other, 5, 1);
    EXPECT_TRUE(Tween::IsTweening(go));
    // The transform matches only the tween that targets it. Passing the GameObject also reaches
    // tweens on its components, such as the fade on the CanvasGroup.
    EXPECT_EQ(Tween::KillTweensOf(go->transform()), 1);
    EXPECT_TRUE(Tween::IsTweening(go));  // the fade is left
    EXPECT_EQ(Tween::KillTweensOf(go), 1);
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_TRUE(Tween::IsTweening(other));
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, TargetDeathDropsTweenSilently) {
    GameObject* go = GameObject::Create("doomed");
    int calls = 0;
    Tween::Move(go->transform(), {1, 1, 1}, 0.5f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    // This component also starts a MoveX of its own in its first Update, so the final count of
    // zero covers that tween as well as the delayed call.
    auto owner = GameObject::Create("owner")->AddComponent<StartsTween>();
    Tween::DelayedCall(owner, 0.1f, [&] { ++calls; });
    // Two frames are before the delayed call is due at 0.1 s, or 6 frames, so calls holds only
    // OnUpdate counts here.
    StepFrames(2);
    int before = calls;
    Destroy(go);
    Destroy(owner->gameObject());
    StepFrames(60);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, PauseAllAndPlayAll) {
    Transform* t = Make();
    Tween::MoveX(t, 1, 1).SetEase(Ease::Linear);
    StepFrames(30);
    // PauseAll holds the tweens that exist now and returns how many; it sets no lasting state for
    // later ones.
    EXPECT_EQ(Tween::PauseAll(), 1);
    StepFrames(60);
    EXPECT_NEAR(t->position().x, 0.5f, 0.01f);
    EXPECT_TRUE(Tween::IsTweening(t));
    EXPECT_FALSE(Tween::IsTweening(t, true));
    Tween::MoveY(t, 1, 0.1f);  // made after the pause: runs
    StepFrames(10);
    EXPECT_FLOAT_EQ(t->position().y, 1);
    Tween::PlayAll();
    StepFrames(30);
    EXPECT_FLOAT_EQ(t->position().x, 1);

    // By target: only that object's tweens hold.
    Transform* fish = Make("fish");
    Transform* other = Make("other");
    Tween::MoveX(fish, 1, 0.5f);
    Tween::MoveX(other, 1, 0.5f);
    StepFrames(1);
    EXPECT_EQ(Tween::PauseTweensOf(fish->gameObject()), 1);
    StepFrames(30);
    // One frame of 30 under OutQuad gives 1 - (29/30)^2 = 0.066, so anything under 0.1 means the
    // fish stayed where the pause caught it.
    EXPECT_LT(fish->position().x, 0.1f);
    EXPECT_FLOAT_EQ(other->position().x, 1);
    // Paused through the GameObject, resumed through its transform: both find the same tween.
    Tween::PlayTweensOf(fish);
    StepFrames(30);
    EXPECT_FLOAT_EQ(fish->position().x, 1);
}

TEST_F(TweenTest, LaterTweenWinsOnTheSameValue) {
    Transform* t = Make();
    Tween::MoveX(t, -10, 1).SetEase(Ease::Linear);
    // Both tweens keep running and write x every frame; the one made later writes last, so its
    // value stands.
    Tween::MoveX(t, 10, 1).SetEase(Ease::Linear);
    Tween::MoveY(t, 3, 1).SetEase(Ease::Linear);  // another axis is left alone
    StepFrames(30);
    // The later tween starts from where the earlier one put x in that same update (-1/6).
    EXPECT_NEAR(t->position().x, -1.f / 6 + (10 + 1.f / 6) / 2, 0.01f);
    EXPECT_NEAR(t->position().y, 1.5f, 0.01f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(t->position().x, 10);
}

TEST_F(TweenTest, ZeroAndNegativeDurationsCompleteOnNextUpdate) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    int done = 0;
    Tween::Scale(a, 3, 0).OnComplete([&] { ++done; });
    Tween::LocalMove(b, {1, 2, 3}, -1).OnComplete([&] { ++done; });
    // Even a tween without duration changes nothing inside the call; value and callback both come
    // with the next update.
    EXPECT_EQ(a->localScale, kOne3);
    StepFrames(1);
    EXPECT_EQ(a->localScale, Vector3(3, 3, 3));
    EXPECT_EQ(b->localPosition, Vector3(1, 2, 3));
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersRun) {
    Transform* t = Make();
    bool other = false;
    Tween::MoveX(t, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::MoveY(t, 1, 0.1f).OnComplete([&] { other = true; });
    StepFrames(10);
    EXPECT_TRUE(other);
    // The exception is caught and logged once. x has still reached 1, and the other tween's
    // callback still runs.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_FLOAT_EQ(t->position().x, 1);
}

TEST_F(TweenTest, RelativeCustomCurveAndFloatValue) {
    Transform* t = Make();
    t->localPosition = {0, 5, 0};
    // Relative makes the end 5 + 2 = 7. Halfway the cubic curve gives 0.125, so y is 5 + 2 * 0.125
    // = 5.25.
    Tween::LocalMoveY(t, 2, 1).SetRelative().SetEase([](float x) { return x * x * x; });
    float seen = -1;
    Tween::Float(10, 20, 1, [&](float v) { seen = v; }).SetEase(Ease::Linear);
    StepFrames(30);
    EXPECT_NEAR(t->localPosition.y, 5.25f, 0.01f);
    EXPECT_NEAR(seen, 15, 0.01f);
    StepFrames(30);
    EXPECT_FLOAT_EQ(t->localPosition.y, 7);
    EXPECT_FLOAT_EQ(seen, 20);
}

TEST_F(TweenTest, DelayedCallUsesRealTimeByDefault) {
    int real = 0, game = 0;
    Tween::DelayedCall(nullptr, 0.5f, [&] { ++real; });
    // The trailing false selects game time, so this call waits while timeScale is 0. Having no
    // owner, neither call depends on an object staying alive.
    Tween::DelayedCall(
        nullptr, 0.5f, [&] { ++game; }, false);
    Time::timeScale = 0;
    StepFrames(29);
    EXPECT_EQ(real, 0);
    StepFrames(1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    Time::timeScale = 1;
    StepFrames(30);
    EXPECT_EQ(game, 1);
}

TEST_F(TweenTest, RotateTakesShortWayUnlessTold) {
    Transform* fast = Make("fast");
    Transform* spin = Make("spin");
    Tween::Rotate(fast, {0, 0, 270}, 1).SetEase(Ease::Linear);
    // FastBeyond360 interpolates the angle as a plain number, so halfway to 270 is 135 and the
    // long way round is kept.
    Tween::LocalRotate(spin, {0, 0, 270}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    StepFrames(30);
    EXPECT_NEAR(fast->eulerAngles().z, 315, 0.1f);  // -45: the short way to 270
    EXPECT_NEAR(spin->localEulerAngles().z, 135, 0.1f);
    StepFrames(30);
    EXPECT_NEAR(fast->eulerAngles().z, 270, 0.01f);
    EXPECT_NEAR(spin->localEulerAngles().z, 270, 0.01f);
}

TEST_F(TweenTest, PathGoesAtEvenSpeedAndFacesAlongIt) {
    Transform* t = Make();
    // The path starts at the object's current position, here the origin, so its legs are 3 and 1
    // units. Half the time is 2 units along, at (2, 0); splitting time evenly per leg would put it
    // at the corner (3, 0).
    Tween::Path(t, {{3, 0, 0}, {3, 1, 0}}, 1, PathType::Linear, PathOrient::Up2D).SetEase(Ease::Linear);
    StepFrames(30);  // half of the 4-unit path
    EXPECT_NEAR(t->position().x, 2, 0.01f);
    EXPECT_NEAR(t->position().y, 0, 0.01f);
    EXPECT_NEAR(t->eulerAngles().z, 270, 0.1f);  // +y turned to face +x
    StepFrames(30);
    EXPECT_EQ(t->position(), Vector3(3, 1, 0));

    Transform* c = Make("curve");
    Tween::Path(c, {{1, 1, 0}, {2, 0, 0}}, 1, PathType::CatmullRom).SetEase(Ease::Linear);
    // The curve is symmetric about its middle waypoint, so half its length falls there.
    StepFrames(30);
    EXPECT_NEAR(c->position().x, 1, 0.05f);  // through the middle waypoint
    EXPECT_NEAR(c->position().y, 1, 0.05f);
    StepFrames(30);
    EXPECT_EQ(c->position(), Vector3(2, 0, 0));
}

TEST_F(TweenTest, UiTweensSizeAnchorFadeAndColor) {
    Canvas* canvas = Canvas::Create("canvas");
    RectTransform* bar = RectTransform::Create("bar", canvas);
    bar->SetSizeDelta({0, 45.2f});
    auto* image = bar->gameObject()->AddComponent<Image>();
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    bool grown = false;
    Tween::SizeDelta(bar, {877.2075f, 45.2f}, 0.5f).OnComplete([&] { grown = true; });
    Tween::AnchorPosX(bar, -100, 0.5f);
    // The target of 2 is itself above the range, and OutBack at half time would go further still,
    // with a factor of 1.088.
    Tween::Fade(group, 2, 0.5f).SetEase(Ease::OutBack);  // overshoot is clamped
    Tween::ToColor(image, Color(0, 0, 1, 0.5f), 0.5f);
    StepFrames(15);
    EXPECT_LE(group->alpha, 1);
    StepFrames(15);
    EXPECT_TRUE(grown);
    // Compared exactly: the last update must set the given end value and not one with rounding
    // error.
    EXPECT_EQ(bar->sizeDelta(), Vector2(877.2075f, 45.2f));
    EXPECT_FLOAT_EQ(bar->anchoredPosition().x, -100);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(image->color, Color(0, 0, 1, 0.5f));
}

}  // namespace
