/*
 * Checks when coroutines and delayed calls resume, and what ends them. Waiter's coroutines leave
 * labelled marks with frame numbers, and the tests step the engine by frames or seconds and then
 * read those marks back. Caller does the same for timers with plain counters. Steps are chosen to
 * land clearly before or after a deadline, so a result doesn't hang on the exact frame length.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

struct Waiter : Component {
    std::vector<std::pair<std::string, int>> marks;  // (label, frame)
    bool flag = false;
    void Mark(const char* s) { marks.push_back({s, Time::frameCount}); }

    Coroutine GameWait() {
        Mark("begin");
        co_await WaitForSeconds(0.5);
        Mark("game");
    }
    Coroutine RealWait() {
        co_await WaitForSecondsRealtime(0.5);
        Mark("real");
    }
    // Passes through three kinds of wait in turn, so each mark shows which wait has been released.
    // The last one holds until a test sets flag.
    Coroutine Frames() {
        Mark("f0");
        co_await NextFrame();
        Mark("f1");
        co_await WaitForEndOfFrame();
        Mark("eof");
        co_await WaitUntil([this] { return flag; });
        Mark("until");
    }
    Coroutine Inner() {
        Mark("inner");
        co_await NextFrame();
        Mark("inner-done");
    }
    // Waiting on another coroutine holds this one back until Inner has finished, so "outer" can't
    // be marked before "inner-done".
    Coroutine Outer() {
        co_await Inner();
        Mark("outer");
    }
    Coroutine Forever() {
        for (;;) {
            co_await NextFrame();
            Mark("tick");
        }
    }
    // The wait comes first so that the exception is raised while the engine is resuming the
    // coroutine, not inside StartCoroutine.
    Coroutine Throws() {
        co_await NextFrame();
        throw std::runtime_error("bad step");
    }
    int Count(const std::string& s) const {
        int n = 0;
        for (auto& m : marks) n += m.first == s;
        return n;
    }
    // Gives the frame of the first mark with this label, or -1 if there is none; later repeats are
    // ignored.
    int FrameOf(const std::string& s) const {
        for (auto& m : marks)
            if (m.first == s) return m.second;
        return -1;
    }
};

class Coroutines : public EngineTest {
protected:
    Waiter* w = nullptr;
    void SetUp() override {
        // The base fixture is set up before the object is created in its scene.
        EngineTest::SetUp();
        w = GameObject::Create("w")->AddComponent<Waiter>();
    }
};

}  // namespace

TEST_F(Coroutines, GameAndRealWaitsAtTimeScaleOneAndZero) {
    struct Case {
        float scale;
        bool gameDone, realDone;
    };
    for (Case c : {Case{1.f, true, true}, Case{0.f, false, true}}) {
        // Marks from the previous case would otherwise make the count of "begin" 2.
        w->marks.clear();
        Time::timeScale = c.scale;
        w->StartCoroutine(w->GameWait());
        w->StartCoroutine(w->RealWait());
        EXPECT_EQ(w->Count("begin"), 1);  // runs at once up to its first wait
        StepSeconds(0.45);
        EXPECT_EQ(w->Count("game") + w->Count("real"), 0);
        // Total time is now 0.55 s, past the 0.5 s wait. At scale 0 game time stands still, so
        // only the realtime wait ends.
        StepSeconds(0.1);
        EXPECT_EQ(w->Count("game"), c.gameDone ? 1 : 0) << "scale " << c.scale;
        EXPECT_EQ(w->Count("real"), c.realDone ? 1 : 0) << "scale " << c.scale;
        // At scale 0 GameWait is still pending and would carry over into whatever runs next.
        w->StopAllCoroutines();
    }
}

TEST_F(Coroutines, FrameWaitsEndOfFrameAndUntil) {
    int start = Time::frameCount;
    w->StartCoroutine(w->Frames());
    StepFrames(1);
    EXPECT_EQ(w->FrameOf("f1"), start + 1);
    // The end-of-frame wait is released within the same frame that resumed "f1", not one frame
    // later.
    EXPECT_EQ(w->FrameOf("eof"), start + 1);
    StepFrames(3);
    EXPECT_EQ(w->Count("until"), 0);
    w->flag = true;
    StepFrames(1);
    EXPECT_EQ(w->Count("until"), 1);
}

TEST_F(Coroutines, NestedCoroutineRunsToItsEndFirst) {
    w->StartCoroutine(w->Outer());
    EXPECT_EQ(w->Count("inner"), 1);
    StepFrames(1);
    EXPECT_EQ(w->Count("inner-done"), 1);
    // Outer continues in the very frame Inner ends; nesting adds no extra frame of delay.
    EXPECT_EQ(w->Count("outer"), 1);
    EXPECT_EQ(scene().CoroutineCount(w), 0);
}

TEST_F(Coroutines, SurviveDisablingButNotDeactivationOrDestroy) {
    w->StartCoroutine(w->Forever());
    StepFrames(2);
    EXPECT_EQ(w->Count("tick"), 2);
    // Disabling the component leaves its coroutine running, so ticks go from 2 to 4. Deactivating
    // the object below stops them at 4.
    w->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(w->Count("tick"), 4);
    w->gameObject()->SetActive(false);
    StepFrames(2);
    EXPECT_EQ(w->Count("tick"), 4);
    w->gameObject()->SetActive(true);
    w->SetEnabled(true);
    // A fresh coroutine is started so that there is a live one for Destroy to end.
    w->StartCoroutine(w->Forever());
    Destroy(w->gameObject());
    StepFrames(2);
    EXPECT_EQ(scene().CoroutineCount(), 0);
}

TEST_F(Coroutines, StartOnInactiveObjectIsRefusedAndExceptionEndsOnlyThatOne) {
    w->gameObject()->SetActive(false);
    EXPECT_FALSE(w->StartCoroutine(w->Forever()));
    w->gameObject()->SetActive(true);
    w->StartCoroutine(w->Throws());
    // Started after the throwing coroutine and due in the same frames, so its two ticks show that
    // the exception did not stop the others.
    auto id = w->StartCoroutine(w->Forever());
    StepFrames(2);
    EXPECT_TRUE(log.ContainsSubstring("bad step"));
    EXPECT_EQ(w->Count("tick"), 2);
    w->StopCoroutine(id);
    StepFrames(1);
    EXPECT_EQ(w->Count("tick"), 2);
}

namespace {
struct Caller : Component {
    int fired = 0, repeats = 0, named = 0;
    void Fire() { ++named; }
    const MethodTable* Methods() const override {
        // Maps the string "Fire" to the member function, which is how Invoke and CallMethod can
        // reach it by name.
        static const MethodTable t{{"Fire", Method(&Caller::Fire)}};
        return &t;
    }
};
}  // namespace

TEST_F(Coroutines, DelayedCallsInGameAndRealTimeAndCancelledWithOwner) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    Time::timeScale = 0;
    // The two callbacks add 1 and 10, so the total tells which fired: 10 is realtime only, 11 is
    // both.
    c->Invoke([c] { c->fired++; }, 0.5, /*realtime=*/false);
    c->Invoke([c] { c->fired += 10; }, 0.5, /*realtime=*/true);
    StepSeconds(1.0);
    EXPECT_EQ(c->fired, 10);  // the game-time one waits for time to run
    Time::timeScale = 1;
    StepSeconds(0.55);
    EXPECT_EQ(c->fired, 11);

    c->InvokeRepeating([c] { c->repeats++; }, 0.1, 0.25);
    StepSeconds(1.0);
    // The next repeat would fall at 1.1 s, beyond the 1.0 s stepped.
    EXPECT_EQ(c->repeats, 4);  // 0.1, 0.35, 0.6, 0.85
    c->CancelInvoke();
    StepSeconds(1.0);
    EXPECT_EQ(c->repeats, 4);

    // Fires on an inactive owner; cancelled when it dies.
    c->Invoke("Fire", 0.1);
    c->gameObject()->SetActive(false);
    StepSeconds(0.2);
    EXPECT_EQ(c->named, 1);
    c->gameObject()->SetActive(true);
    // This call is still pending when its owner is destroyed, so the timer count of 0 shows it was
    // dropped with the owner.
    c->Invoke("Fire", 0.1);
    EXPECT_TRUE(c->IsInvoking("Fire"));
    Destroy(c->gameObject());
    StepSeconds(0.2);
    EXPECT_EQ(scene().TimerCount(), 0);
}

TEST_F(Coroutines, UnknownMethodNameLogsAndDoesNothing) {
    auto* c = GameObject::Create("c")->AddComponent<Caller>();
    // An unknown name is reported through a false result and a log line, and the component stays
    // usable for the valid call that follows.
    EXPECT_FALSE(c->CallMethod("Nope"));
    EXPECT_TRUE(log.ContainsSubstring("Method 'Nope' not found on Caller"));
    EXPECT_TRUE(c->CallMethod("Fire"));
    EXPECT_EQ(c->named, 1);
}
