/*
 * Checks two ways of reaching a shared component through a static Instance(). With
 * RegisteredSingleton, a RegisteredSingletonInit on the same object puts the component into a
 * slot, and an empty slot gives null and an error. With Singleton, the accessor searches the
 * scene, keeps what it finds and, unless the class opts out, makes a missing one. The tests follow
 * both through replacement, destruction, reopening of a toy and application quit, and compare log
 * entries and object counts to catch side effects.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/toolkit/RegisteredSingleton.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/Singleton.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

namespace {

// Each class passes itself as the template argument and so has its own slot, which lets one object
// register a GaugeService and an OfferService side by side.
class GaugeService : public RegisteredSingleton<GaugeService> {};
class OfferService : public RegisteredSingleton<OfferService> {};

// Records what the accessor gave when it started, to show registration precedes every Start.
class GaugeProbe : public Component {
public:
    void Start() override { seen = GaugeService::Instance(); }
    GaugeService* seen = nullptr;
};

// A service reached through the find-or-create accessor without deriving from it.
class ChannelPlayer : public Component {};

// A toy controller: with its toy closed there is nothing to find and nothing is made.
class TeaToyController : public Singleton<TeaToyController> {
public:
    // Opts out of creation: Instance() then returns null without a log entry when no controller is
    // in the scene.
    static constexpr bool kCreateWhenMissing = false;
};

}  // namespace

class RegisteredSingletonTest : public testsupport::EngineTest {
protected:
    // Builds a registered service. Everything is added inside one BuildScope, and registration is
    // complete once the scope closes on return, so callers can use Instance() without stepping a
    // frame.
    GaugeService* MakeGauge(const char* name = "Gauge") {
        BuildScope build;
        auto* go = GameObject::Create(name);
        auto* gauge = go->AddComponent<GaugeService>();
        go->AddComponent<RegisteredSingletonInit>();
        return gauge;
    }
    // Counts exact matches of the whole message, so a change in its wording makes these tests fail
    // rather than pass unnoticed.
    int NotRegisteredErrors() const {
        int n = 0;
        for (auto& e : log.Entries())
            if (e.level == LogLevel::Error &&
                e.text == "[RegisteredSingleton] GaugeService is not registered: its scene object must be active "
                          "and carry a RegisteredSingletonInit component.")
                ++n;
        return n;
    }
};

TEST_F(RegisteredSingletonTest, NothingRegisteredLogsAndGivesNull) {
    EXPECT_EQ(GaugeService::Instance(), nullptr);
    // Each failed call logs again, it is not reported just once: the second lookup below brings
    // the count to 2.
    EXPECT_EQ(NotRegisteredErrors(), 1);

    // Without the initialisation component the object is not registered.
    GameObject::Create("Bare")->AddComponent<GaugeService>();
    EXPECT_EQ(GaugeService::Instance(), nullptr);
    EXPECT_EQ(NotRegisteredErrors(), 2);
}

TEST_F(RegisteredSingletonTest, RegisteredWhenCreatedBeforeAnyStart) {
    GaugeProbe* probe;
    GaugeService* gauge;
    OfferService* offer;
    {
        BuildScope build;
        // Being first in start order, the probe would see null if registration waited for the
        // Start of the objects made after it.
        probe = GameObject::Create("Probe")->AddComponent<GaugeProbe>();  // made first, starts first
        auto* go = GameObject::Create("Toy");
        go->AddComponent<RegisteredSingletonInit>();  // before the classes it registers
        gauge = go->AddComponent<GaugeService>();
        offer = go->AddComponent<OfferService>();
    }
    // Already valid before any frame has run: closing the build scope is enough.
    EXPECT_EQ(GaugeService::Instance(), gauge);
    EXPECT_EQ(OfferService::Instance(), offer);
    StepFrames(1);
    // The probe stored what it got in its own Start, so this covers the moment of the call, not
    // just the state after the frame.
    EXPECT_EQ(probe->seen, gauge);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RegisteredSingletonTest, LaterReplacesAndOnlyTheOwnerEmptiesTheSlot) {
    GaugeService* first = MakeGauge("First");
    GaugeService* second = MakeGauge("Second");
    EXPECT_EQ(GaugeService::Instance(), second);

    // The replaced one dying (and being freed) leaves the newer registration alone.
    Destroy(first->gameObject());
    // The frame lets the destroyed object really be freed. If its clean-up emptied the slot
    // without checking who owns it, the second service would be lost here.
    StepFrames(1);
    EXPECT_EQ(GaugeService::Instance(), second);

    // A destroyed registered object is never handed out, from the moment it is destroyed.
    Destroy(second->gameObject());
    EXPECT_EQ(GaugeService::Instance(), nullptr);
    StepFrames(1);
    EXPECT_EQ(GaugeService::Instance(), nullptr);
    // One error for each of the two lookups after the second object was destroyed. The earlier
    // lookups found a service and logged nothing.
    EXPECT_EQ(NotRegisteredErrors(), 2);
}

TEST_F(RegisteredSingletonTest, ReopenedToyRegistersItsCopy) {
    GameObject* templ;
    {
        BuildScope build;
        templ = GameObject::Create("ToyTemplate");
        templ->AddComponent<GaugeService>();
        templ->AddComponent<RegisteredSingletonInit>();
        // Must happen inside the scope: the object is then inactive when the scope closes and does
        // not register.
        templ->SetActive(false);  // a template is not itself a running toy
    }
    EXPECT_EQ(GaugeService::Instance(), nullptr);
    GameObject* visit1 = Instantiate(templ);
    // Activation is what registers the copy, and it does so at once, with no frame in between.
    visit1->SetActive(true);
    EXPECT_EQ(GaugeService::Instance(), visit1->GetComponent<GaugeService>());
    Destroy(visit1);
    StepFrames(1);
    GameObject* visit2 = Instantiate(templ);
    visit2->SetActive(true);
    // The slot has to hold the new copy, not the first visit's component, which was destroyed
    // before this one was made.
    EXPECT_EQ(GaugeService::Instance(), visit2->GetComponent<GaugeService>());
}

class SingletonTest : public testsupport::EngineTest {
protected:
    // The full text is compared, including the name given to the created object.
    static constexpr const char* kCreatedText =
        "[Singleton] An instance of ChannelPlayer is needed in the scene, so '(singleton) ChannelPlayer "
        "(GameObject)' was created with DontDestroyOnLoad.";
    static constexpr const char* kTwoText =
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
        "scene might fix it.";
};

TEST_F(SingletonTest, PresentObjectIsFoundAndNothingMade) {
    auto* player = GameObject::Create("Sound")->AddComponent<ChannelPlayer>();
    // Taken before the lookup, so an object made by mistake shows up as a higher count even if the
    // right pointer comes back.
    const int objects = scene().ObjectCount();
    EXPECT_EQ(Singleton<ChannelPlayer>::Instance(), player);
    EXPECT_EQ(scene().ObjectCount(), objects);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SingletonTest, MissingServiceIsMadeOnceWithOneMessage) {
    ChannelPlayer* made = Singleton<ChannelPlayer>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "(singleton) ChannelPlayer");
    // The second call gives the same object and adds no message, as the two log checks below
    // confirm.
    EXPECT_EQ(Singleton<ChannelPlayer>::Instance(), made);
    EXPECT_EQ(log.Count(kCreatedText), 1);
    EXPECT_EQ(log.Entries().size(), 1u);

    // It lives on across frames.
    StepFrames(3);
    EXPECT_EQ(Singleton<ChannelPlayer>::Instance(), made);
}

TEST_F(SingletonTest, TwoPresentLogsAnErrorAndGivesTheFirst) {
    auto* first = GameObject::Create("A")->AddComponent<ChannelPlayer>();
    GameObject::Create("B")->AddComponent<ChannelPlayer>();
    // With two candidates the one created first is returned, and the error is logged beside a
    // usable result, not instead of it.
    EXPECT_EQ(Singleton<ChannelPlayer>::Instance(), first);
    EXPECT_EQ(log.Count(kTwoText), 1);
    // Once found, the instance is kept: no further error.
    EXPECT_EQ(Singleton<ChannelPlayer>::Instance(), first);
    EXPECT_EQ(log.Count(kTwoText), 1);
}

TEST_F(SingletonTest, ToyControllerIsFoundPerVisitAndNeverMade) {
    const int objects = scene().ObjectCount();
    EXPECT_EQ(TeaToyController::Instance(), nullptr);
    EXPECT_EQ(scene().ObjectCount(), objects);
    EXPECT_TRUE(log.Entries().empty());

    auto* visit1 = GameObject::Create("Scene/BobaTea")->AddComponent<TeaToyController>();
    // Same static function as TeaToyController::Instance(), which the class inherits, so both
    // spellings share one stored instance.
    EXPECT_EQ(Singleton<TeaToyController>::Instance(), visit1);
    Destroy(visit1->gameObject());
    // Asked before the frame ends, while the destroyed controller may still be in memory: the
    // stored pointer must not be handed out.
    EXPECT_EQ(TeaToyController::Instance(), nullptr);  // toy left: nothing, not a stray controller
    StepFrames(1);
    auto* visit2 = GameObject::Create("Scene/BobaTea")->AddComponent<TeaToyController>();
    EXPECT_EQ(TeaToyController::Instance(), visit2);
}

TEST_F(SingletonTest, QuittingGivesNullWithAWarning) {
    GameObject::Create("Sound")->AddComponent<ChannelPlayer>();
    engine->Quit();
    const int objects = scene().ObjectCount();
    // Null although a live ChannelPlayer is still in the scene: after Quit the accessor no longer
    // hands out even an existing instance.
    EXPECT_EQ(Singleton<ChannelPlayer>::Instance(), nullptr);
    EXPECT_EQ(TeaToyController::Instance(), nullptr);
    EXPECT_EQ(scene().ObjectCount(), objects);
    EXPECT_TRUE(log.Contains("[Singleton] Instance 'ChannelPlayer' already destroyed on application quit. Won't "
                             "create again - returning null."));
    // One warning per lookup after Quit. The class that is never created on demand warns as well,
    // though it is silent when merely missing.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}
