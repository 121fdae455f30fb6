// Every toy of the catalogue under a short seeded storm of input on the real main
// scene: opened from its cell, hammered, left, checked, opened again. A failure
// prints the toy, the seed and the command that replays it. TOYBOX_STORM_SEED and
// TOYBOX_STORM_SECONDS override the seed and the storm length of a run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/ads/MaxMediationController.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/storm/Storm.h"
#include "game/toys/ToyRegistry.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using game::Storm;

namespace {

// The catalogue's toys, then the fixture's test toys (so the harness itself always runs).
std::vector<std::string> StormToyIds() {
    game::ToyRegistry::Clear();
    game::ToyRegistry::RegisterCatalogue();
    std::vector<std::string> ids;
    for (const auto& toy : game::ToyRegistry::Toys()) ids.push_back(toy.id);
    game::ToyRegistry::Clear();
    for (const auto& id : testsupport::kTestToys)
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    return ids;
}

uint64_t SeedFor(const std::string& id) {
    if (const char* env = std::getenv("TOYBOX_STORM_SEED")) return std::strtoull(env, nullptr, 10);
    uint64_t h = 1469598103934665603ull;  // FNV-1a: a stable seed per toy
    for (char c : id) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h % 1000000;
}

double StormSeconds() {
    if (const char* env = std::getenv("TOYBOX_STORM_SECONDS")) return std::atof(env);
    return 3;
}

class ToyStorm : public testsupport::MainSceneTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        game::ToyRegistry::RegisterCatalogue();
    }
};

TEST_P(ToyStorm, SurvivesAndLeavesNothingBehind) {
    const std::string id = GetParam();
    BootToHome();
    Storm storm(*engine, log, {.toy = id, .seconds = StormSeconds(), .seed = SeedFor(id)});
    const Storm::Result result = storm.Run();
    EXPECT_TRUE(result.problems.empty()) << result.Describe();
    EXPECT_GT(result.actions, 10) << result.Describe();
    if (result.openedDirectly)
        std::fprintf(stderr, "storm %s: the shell did not open the toy %d times; opened by id\n", id.c_str(),
                     result.openedDirectly);
}

INSTANTIATE_TEST_SUITE_P(Registry, ToyStorm, ::testing::ValuesIn(StormToyIds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Toys with one fault each, under the id of a test toy: the storm must name the fault.
class LeavesObject : public Component {
public:
    void Start() override { GameObject::Create("Leftover"); }
};
class GoesNaN : public Component {
public:
    int frames = 0;
    void Update() override {
        if (++frames == 30) transform()->localPosition.x = std::numeric_limits<float>::quiet_NaN();
    }
};
class LogsError : public Component {
public:
    int frames = 0;
    void Update() override {
        if (++frames == 30) Debug::LogError("boom");
    }
};
class LeavesDelayedCall : public Component {
public:
    void Start() override {
        Tween::DelayedCall(nullptr, 1000, [] {});
    }
};
// A call left on the home screen's controller is the toy's leftover.
class LeavesCallOnHome : public Component {
public:
    void Start() override {
        if (auto* home = game::HovantaController::Instance()) home->Invoke([] {}, 1000);
    }
};

struct Fault {
    const char* name;
    void (*add)(GameObject*);
    const char* expected;  // part of a reported problem
};

std::ostream& operator<<(std::ostream& os, const Fault& f) {
    return os << f.name;
}

class StormFinds : public testsupport::MainSceneTest, public ::testing::WithParamInterface<Fault> {};
using StormFindsNothing = testsupport::MainSceneTest;

TEST_P(StormFinds, TheFault) {
    const Fault fault = GetParam();
    game::ToyRegistry::Register("BIA", "Test", [add = fault.add] {
        auto* toy = GameObject::Create("BIA");
        auto* child = GameObject::Create("Part", toy->transform());
        add(child);
        return toy;
    });
    BootToHome();
    Storm storm(*engine, log, {.toy = "BIA", .seconds = 1, .seed = 7, .visits = 1});
    const Storm::Result result = storm.Run();
    const std::string report = result.Describe();
    EXPECT_NE(report.find(fault.expected), std::string::npos) << report;
    EXPECT_NE(report.find("seed 7"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StormFinds,
    ::testing::Values(Fault{"ObjectLeft", [](GameObject* g) { g->AddComponent<LeavesObject>(); }, "objects at home"},
                      Fault{"NaNPosition", [](GameObject* g) { g->AddComponent<GoesNaN>(); }, "not finite BIA/Part"},
                      Fault{"ErrorLogged", [](GameObject* g) { g->AddComponent<LogsError>(); }, "error logged: boom"},
                      Fault{"DelayedCallLeft", [](GameObject* g) { g->AddComponent<LeavesDelayedCall>(); },
                            "tweens at home"},
                      Fault{"CallLeftOnTheShell", [](GameObject* g) { g->AddComponent<LeavesCallOnHome>(); },
                            "delayed calls and coroutines at home: HovantaController"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// The ad layer's retry after a rewarded video found no ad runs on the service's own clock.
class StartsAdRetry : public Component {
public:
    void Start() override {
        if (auto* ads = game::MaxMediationController::Instance()) ads->Invoke([] {}, 1000);
    }
};

TEST_F(StormFindsNothing, InAServicesOwnTimedWork) {
    game::ToyRegistry::Register("BIA", "Test", [] {
        auto* toy = GameObject::Create("BIA");
        GameObject::Create("Part", toy->transform())->AddComponent<StartsAdRetry>();
        return toy;
    });
    BootToHome();
    Storm storm(*engine, log, {.toy = "BIA", .seconds = 1, .seed = 7, .visits = 2});
    const Storm::Result result = storm.Run();
    EXPECT_TRUE(result.problems.empty()) << result.Describe();
}

// A visit lasts its time even when the toy is left early (the storm presses the back
// button and the back key too): the toy is opened again until the time is used.
class PressesBack : public Component {
public:
    int frames = 0;  // shown, past the loading screen
    void Update() override {
        auto* c = game::Controller::Instance();
        if (!c || !c->opzioni || (c->fakeLoadingCanvas && c->fakeLoadingCanvas->gameObject()->activeSelf())) return;
        if (++frames == 30)
            if (auto* back = c->opzioni->GetComponentInChildren<Button>(true)) back->onClick.Invoke();
    }
};

TEST_F(StormFindsNothing, AndEachVisitLastsItsTime) {
    game::ToyRegistry::Register("BIA", "Test", [] {
        auto* toy = GameObject::Create("BIA");
        GameObject::Create("Part", toy->transform())->AddComponent<PressesBack>();
        return toy;
    });
    BootToHome();
    const double start = Time::unscaledTime;
    Storm storm(*engine, log, {.toy = "BIA", .seconds = 6, .seed = 7, .visits = 1});
    const Storm::Result result = storm.Run();
    EXPECT_TRUE(result.problems.empty()) << result.Describe();
    EXPECT_GE(result.reopened, 1);
    EXPECT_GE(Time::unscaledTime - start, 6);
}

}  // namespace
