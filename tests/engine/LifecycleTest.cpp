/*
 * Fixes the order in which components get their callbacks as objects are created, switched on and
 * off, reparented and destroyed. Recorder writes each callback into one shared list, and the tests
 * step the engine by frames or seconds and compare what was added since they last emptied it.
 * Creation and activation call Awake and OnEnable at once, Start waits for a frame, and
 * destruction clears handles at once but leaves OnDisable and OnDestroy to the end of the frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Shared by all recorders, so it shows the order between objects as well. SetUp empties it, since
// it outlives each test.
std::vector<std::string> calls;

// The tag is read at the moment of each call. A name set after AddComponent is therefore too late
// for Awake unless a BuildScope holds the waking back.
struct Recorder : Component {
    std::string tagName = "r";
    bool throwInUpdate = false;
    void Awake() override { calls.push_back(tagName + ".Awake"); }
    void OnEnable() override { calls.push_back(tagName + ".OnEnable"); }
    void Start() override { calls.push_back(tagName + ".Start"); }
    void FixedUpdate() override { calls.push_back(tagName + ".FixedUpdate"); }
    void Update() override {
        // Recorded before the throw, so a failing Update still appears in the list.
        calls.push_back(tagName + ".Update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void LateUpdate() override { calls.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tagName + ".OnDestroy"); }
};

// Spawns another recorder during its first Update and destroys a target.
struct Spawner : Component {
    Ref<GameObject> victim;
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        // Lives until Update returns, so the new recorder wakes after its tag is set and after the
        // victim is marked for destruction.
        BuildScope build;
        auto* go = GameObject::Create("late");
        go->AddComponent<Recorder>()->tagName = "late";
        if (victim) Destroy(victim.get());
    }
};

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    // Hands over the list and leaves it empty, so each comparison covers only the calls since the
    // last Take. Called alone, it discards the set-up calls.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

}  // namespace

TEST_F(Lifecycle, AwakeEnableAtOnceStartBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    StepFrames(1);
    // 1/60 s is less than one fixed step of 0.02 s: no FixedUpdate yet.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    // Game time is now 2/60 s, about 0.033, which passes one fixed step of 0.02 but not a second,
    // so exactly one FixedUpdate comes, ahead of Update.
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, BuildScopeLetsBuilderSetFieldsBeforeAwake) {
    {
        BuildScope build;
        auto* go = GameObject::Create("a");
        go->AddComponent<Recorder>()->tagName = "configured";
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    // Adding a component to an inactive object calls nothing, not even Awake, and stepping frames
    // doesn't change that.
    auto* r = go->AddComponent<Recorder>();
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable"}));
    // Disabled while its object is inactive, the component has nothing to be told, and activating
    // the object then does not enable it.
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_TRUE(Take().empty());
    // No frame was stepped while the component was active and enabled, so Start never came.
    EXPECT_FALSE(r->started());
}

TEST_F(Lifecycle, ParentActivityGovernsChildren) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>()->tagName = "c";
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    // Leaving the inactive parent makes the child active in the hierarchy, and OnEnable follows at
    // once, without a frame.
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(Lifecycle, CreatedDuringUpdateStartsNextStartPointAndDestroyedLeavesAtOnce) {
    auto* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>()->tagName = "v";
    auto* child = GameObject::Create("child", victim->transform());
    Ref<GameObject> childRef(child);
    // Created after the victim, whose Update therefore comes first in the expected list. The
    // victim is gone before LateUpdate, so that call is absent.
    auto* sp = GameObject::Create("spawner")->AddComponent<Spawner>();
    sp->victim = victim;
    Ref<GameObject> victimRef(victim);
    Take();
    StepFrames(1);
    auto c = Take();
    // The victim died in the spawner's Update: its Update never ran after, and
    // OnDisable/OnDestroy came at the end of the frame.
    std::vector<std::string> expect{"v.Start", "v.Update", "late.Awake", "late.OnEnable", "v.OnDisable", "v.OnDestroy"};
    EXPECT_EQ(c, expect);
    EXPECT_FALSE(victimRef);
    // Destroying the victim takes its children with it.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene().FindByName("victim"), nullptr);
    StepFrames(1);
    // The late recorder missed the Start point of the frame it was made in, so Start comes now,
    // before its first FixedUpdate.
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, HandlesFalseAtOnceAndDestroyedChildLeavesParentList) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* comp = child->AddComponent<Recorder>();
    Ref<Recorder> compRef(comp);
    Ref<GameObject> childRef(child);
    Destroy(child);
    // Only a Ref can tell that its target is gone; the raw pointers child and comp keep their old
    // value and must not be used from here on.
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(parent->transform()->childCount(), 0);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    StepFrames(1);
    EXPECT_EQ(scene().ObjectCount(), 1);
}

TEST_F(Lifecycle, DelayedDestroyTakesEffectAfterGameTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5);
    StepSeconds(0.45);
    EXPECT_TRUE(ref);
    // Brings the time to 0.55 s, past the delay of 0.5; at 0.45 the handle still had to be true.
    StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ExceptionIsLoggedAndFrameGoesOn) {
    auto* a = GameObject::Create("thrower")->AddComponent<Recorder>();
    a->tagName = "a";
    a->throwInUpdate = true;
    GameObject::Create("b")->AddComponent<Recorder>()->tagName = "b";
    Take();
    StepFrames(1);
    auto c = Take();
    // An exception ends only the callback that threw: the other object still updates, and the
    // thrower still gets its LateUpdate in the same frame.
    EXPECT_NE(std::find(c.begin(), c.end(), "b.Update"), c.end());
    EXPECT_NE(std::find(c.begin(), c.end(), "a.LateUpdate"), c.end());
    EXPECT_TRUE(log.Contains("Exception in Recorder.Update on 'thrower': boom"));
}

TEST_F(Lifecycle, DestroyedComponentAloneGetsDisableAndDestroy) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Take();
    Destroy(r);
    // The component is no longer found right after Destroy, though its last callbacks wait for the
    // frame to end.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(go->components().size(), 1u);  // only the transform
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    GameObject::Create("a")->AddComponent<Recorder>();
    StepSeconds(1.0);
    auto c = Take();
    // 1.0 s divided by steps of 0.02 s gives 50.
    EXPECT_EQ(std::count(c.begin(), c.end(), "r.FixedUpdate"), 50);
    Time::timeScale = 0;
    StepSeconds(1.0);
    c = Take();
    EXPECT_EQ(std::count(c.begin(), c.end(), "r.FixedUpdate"), 0);
    // Frames go on at a time scale of 0: 60 updates in one second, but no game time for fixed
    // steps.
    EXPECT_EQ(std::count(c.begin(), c.end(), "r.Update"), 60);
}

TEST_F(Lifecycle, FrameTimeIsCapped) {
    // One frame of 5 s: deltaTime is cut to the maximum, so game logic sees no huge jump, while
    // unscaled and real time keep the full 5.
    engine->Step(5.0);
    EXPECT_FLOAT_EQ(Time::deltaTime, Time::maximumDeltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 5.0f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup, 5.0);
}

TEST_F(Lifecycle, FindQueriesSkipInactiveUnlessAsked) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    // The second argument asks for inactive objects too; Find has no such choice here and skips
    // them.
    EXPECT_EQ(scene().FindByName("a", true), a);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
    a->SetActive(true);
    auto* b = GameObject::Create("b", a->transform());
    // A slash walks from parent to child by name.
    EXPECT_EQ(GameObject::Find("a/b"), b);
    b->tag = "Ball";
    EXPECT_EQ(GameObject::FindWithTag("Ball"), b);
}
