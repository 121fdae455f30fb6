/*
 * Runs Animator state machines and the simpler Animation component frame by frame and checks
 * states, events and the poses that clips write. Frames last 1/60 s unless a test passes its own
 * length, so 30 frames are half a second. The Animators fixture builds a controller with a looping
 * Idle, a Fire entered by trigger and left at its end, and an Open state that no transition leads
 * to. Clips are shared pointers, so tests add events and curves to them after the controller has
 * been assigned. Handlers are found by name through a component's method table.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts the animation events it receives by name.
class EventLog : public Component {
public:
    int hits = 0, pings = 0, lastInt = 0;
    void Hit() {
        ++hits;
        // The current event exists while a handler runs for it; -1 marks a call made in some other
        // way.
        lastInt = AnimationEvent::current() ? AnimationEvent::current()->intParameter : -1;
    }
    void Ping() { ++pings; }
    // Animation events carry a function name as a string, so a handler can be reached only if it
    // is listed here. The table is static and shared by the instances.
    const MethodTable* Methods() const override {
        static const MethodTable t{{"Hit", Method(&EventLog::Hit)}, {"Ping", Method(&EventLog::Ping)}};
        return &t;
    }
};

AnimationEvent Event(float time, std::string fn, int intParameter = 0) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(fn);
    e.intParameter = intParameter;
    return e;
}

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
    return AnimationClip::Create(name, length, loop ? WrapMode::Loop : WrapMode::Once);
}

}  // namespace

class Animators : public testsupport::EngineTest {
protected:
    // The base SetUp must come first, since objects need a running engine. The order of AddState
    // matters too: Idle comes first and is the default state, and tests reach clips by index, 0
    // for Idle and 2 for Open.
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Gun");
        events = go->AddComponent<EventLog>();
        anim = go->AddComponent<Animator>();
        controller = std::make_shared<AnimatorController>();
        controller->AddParameter("Shoot", AnimatorControllerParameterType::Trigger);
        controller->AddParameter("Open", AnimatorControllerParameterType::Bool);
        auto& idle = controller->AddState("Idle", Clip("idle", 1.f, true));
        auto& fire = controller->AddState("Fire", Clip("fire", 0.5f, false));
        idle.AddTransition("Fire").AddCondition(AnimatorConditionMode::If, 0, "Shoot");
        fire.AddExitTransition("Idle");
        controller->AddState("Open", Clip("open", 2.f, false));
        anim->runtimeAnimatorController = controller;
    }
    std::string State() { return anim->GetCurrentAnimatorStateInfo(0).name; }

    GameObject* go = nullptr;
    EventLog* events = nullptr;
    Animator* anim = nullptr;
    std::shared_ptr<AnimatorController> controller;
};

// The frame that takes the transition does not advance Fire, so 29 more frames leave it one short
// of its 0.5 s and the 30th reaches the exit. The final 40 frames would show Fire again if the
// trigger had stayed set.
TEST_F(Animators, TriggerLeadsToAStateThatLeavesAtItsExitTime) {
    StepFrames(3);
    EXPECT_EQ(State(), "Idle");
    anim->SetTrigger("Shoot");
    StepFrames(1);
    EXPECT_EQ(State(), "Fire");
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    // The trigger was used up; Fire plays through (30 frames) and goes back to Idle.
    StepFrames(29);
    EXPECT_EQ(State(), "Fire");
    StepFrames(1);
    EXPECT_EQ(State(), "Idle");
    StepFrames(40);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(Animators, PlayByNameRestartsAndUnknownNamesOnlyWarn) {
    anim->Play("Open");
    StepFrames(30);
    auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Open"));
    // 30 frames are 0.5 s of a 2 s clip, or 0.25.
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-4);
    anim->Play("Open");  // the current state starts over
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);

    anim->Play("Nowhere");
    anim->SetBool("Missing", true);
    anim->SetInteger("Open", 3);  // wrong type
    EXPECT_EQ(State(), "Open");
    EXPECT_TRUE(log.ContainsSubstring("State could not be found: 'Nowhere'"));
    EXPECT_TRUE(log.ContainsSubstring("Parameter 'Missing' does not exist."));
    // One warning each for the unknown state, the unknown parameter and the wrong type. None of
    // them disturbs the state that is playing.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);

    // Slower animator speed, and re-activation starts over in the default state.
    anim->speed = 0.5f;
    StepFrames(60);
    // 60 frames at half speed advance 0.5 s from the restart above, again 0.25 of the clip.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(controller->animationClips().size(), 3u);
}

// Events are matched against the span of time a frame covers, not against the time it lands on.
// Frames of 0.3 s mostly jump over the event times, and the loop can wrap within a frame, yet an
// event must fire once per pass.
TEST_F(Animators, EventsFireOncePerPassEvenWhenAFrameSkipsThem) {
    auto clip = controller->states[0].motion;  // Idle, 1 s, looping
    clip->AddEvent(Event(0.f, "Ping"));
    clip->AddEvent(Event(0.5f, "Hit", 7));

    engine->StepFrames(7, 0.3);  // up to 2.1 s: starts at 0, 1, 2; halves at 0.5, 1.5
    EXPECT_EQ(events->pings, 3);
    EXPECT_EQ(events->hits, 2);
    EXPECT_EQ(events->lastInt, 7);

    anim->speed = 5;  // one frame runs 2.1 -> 3.6: passes 2.5, 3.0 and 3.5
    engine->StepFrames(1, 0.3);
    EXPECT_EQ(events->hits, 4);
    EXPECT_EQ(events->pings, 4);

    // A missing receiver is reported, not fatal.
    clip->AddEvent(Event(0.9f, "Nobody"));
    anim->speed = 1;
    // Two frames run from 3.6 to 4.2 and pass 3.9, where the event without a receiver is due in
    // the fourth loop.
    engine->StepFrames(2, 0.3);
    EXPECT_TRUE(log.ContainsSubstring("AnimationEvent 'Nobody' on animation 'idle' has no receiver!"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Animators, EventsStopWhenAHandlerChangesTheState) {
    class Switcher : public Component {
    public:
        void Hit() { gameObject()->GetComponent<Animator>()->Play("Open"); }
        const MethodTable* Methods() const override {
            static const MethodTable t{{"Hit", Method(&Switcher::Hit)}};
            return &t;
        }
    };
    // Two components on the object now have a Hit method and the event reaches both: the log
    // counts it and this one changes the state from inside the event.
    go->AddComponent<Switcher>();
    auto clip = controller->states[0].motion;
    clip->AddEvent(Event(0.2f, "Hit"));
    clip->AddEvent(Event(0.4f, "Ping"));
    engine->StepFrames(1, 0.3333);  // both due, but the first moves to Open
    EXPECT_EQ(events->hits, 1);
    EXPECT_EQ(events->pings, 0);
    EXPECT_EQ(State(), "Open");
}

TEST_F(Animators, ClipCurvesPoseChildObjects) {
    GameObject* arm = GameObject::Create("Arm", go->transform());
    auto* sr = arm->AddComponent<SpriteRenderer>();
    GameObject* flame = GameObject::Create("Flame", arm->transform());
    auto a = Sprite::Create("a", 10, 10), b = Sprite::Create("b", 10, 10);

    auto clip = controller->states[2].motion;  // Open, 2 s, once
    clip->SetCurve("Arm", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 4));
    clip->SetCurve("Arm", "Transform", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 2, 90));
    clip->SetCurve("Arm", "SpriteRenderer", "color.a", AnimationCurve::Linear(0, 1, 2, 0));
    clip->SetCurve("Arm", "SpriteRenderer", "material._Level", AnimationCurve::Linear(0, 0, 2, 1));
    clip->SetSpriteCurve("Arm", "SpriteRenderer", {{0, a}, {1, b}});
    clip->SetCurve("Arm/Flame", "GameObject", "m_IsActive", AnimationCurve({Keyframe(0, 0), Keyframe(1.5f, 1)}));
    EXPECT_FLOAT_EQ(clip->length, 2.f);

    anim->Play("Open");
    StepFrames(30);  // 0.5 s
    EXPECT_NEAR(arm->transform()->localPosition.x, 1, 1e-3);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 22.5f, 1e-2);
    EXPECT_NEAR(sr->color.a, 0.75f, 1e-3);
    EXPECT_NEAR(sr->propertyBlock().GetFloat("_Level"), 0.25f, 1e-3);
    EXPECT_EQ(sr->sprite, a);
    EXPECT_FALSE(flame->activeSelf());
    StepFrames(60);  // 1.5 s
    EXPECT_EQ(sr->sprite, b);
    EXPECT_TRUE(flame->activeSelf());
    StepFrames(60);  // past the end: holds the last pose
    EXPECT_NEAR(arm->transform()->localPosition.x, 4, 1e-4);
    // The material curve wrote to the renderer's property block, so the shared material, which
    // other renderers may use, did not gain the property.
    EXPECT_EQ(sr->sharedMaterial()->HasProperty("_Level"), false);
}

// At time scale 0 the default mode makes no progress at all. After the switch, 30 frames of real
// time move the 1 s Idle clip to 0.5.
TEST_F(Animators, UnscaledModeIgnoresTheTimeScale) {
    Time::timeScale = 0;
    StepFrames(30);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    StepFrames(30);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4);
}

class SimpleAnimations : public testsupport::EngineTest {};

TEST_F(SimpleAnimations, PlaysItsDefaultClipWhenEnabledAndStopsAtTheEnd) {
    auto clip = AnimationClip::Create("turn", 0.5f);
    clip->SetCurve("", "Transform", "localScale.y", AnimationCurve::Linear(0, 1, 0.5f, 2));
    GameObject* go = nullptr;
    Animation* anim = nullptr;
    {
        // The component gets its clip before the scope closes. It has to be playing straight after
        // that, without a Play call or a frame.
        BuildScope build;
        go = GameObject::Create("Cylinder");
        anim = go->AddComponent<Animation>();
        anim->clip = clip;
    }
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_TRUE(anim->IsPlaying("turn"));
    StepFrames(15);
    EXPECT_NEAR(go->transform()->localScale.y, 1.5f, 1e-3);
    // A rewind here would show below: 15 more frames would end at 1.5 again instead of 2.
    EXPECT_TRUE(anim->Play());  // already playing: no rewind
    StepFrames(15);
    EXPECT_NEAR(go->transform()->localScale.y, 2.f, 1e-4);
    EXPECT_FALSE(anim->isPlaying());

    // Deactivating and activating plays it again from the start.
    go->SetActive(false);
    go->SetActive(true);
    StepFrames(3);
    EXPECT_TRUE(anim->isPlaying());
    // 3 frames are 0.05 s, a tenth of the clip, so the scale is 1.1. Stop then leaves that pose in
    // place instead of returning to the start.
    EXPECT_NEAR(go->transform()->localScale.y, 1.1f, 1e-3);
    anim->Stop();
    StepFrames(3);
    EXPECT_NEAR(go->transform()->localScale.y, 1.1f, 1e-3);
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_TRUE(log.ContainsSubstring("The animation state missing could not be played"));
}
