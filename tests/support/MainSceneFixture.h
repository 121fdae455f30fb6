#pragma once
// Main-scene fixture: the engine fixture plus the game's real main scene, the SDK
// simulators and the settings file, with two tiny test toys registered under catalogue
// ids ("BIA" and "XUCXAC"; their component counts the frames it ran). Helpers run the
// road: start-up to the home screen, a toy opened from its cell, the back button, and
// read the log, the analytics events and the SDK journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/sdk/FirebaseAnalytics.h"
#include "engine/sdk/MaxSimulator.h"
#include "engine/sdk/SdkJournal.h"
#include "support/EngineFixture.h"

namespace game {
class Controller;
class DataController;
class FirebaseController;
class HovantaController;
class ToyItem;
}  // namespace game

namespace testsupport {

// The test toys' one component.
class FrameCounterToy : public engine::Component {
  public:
    int frames = 0;
    void Update() override { ++frames; }
};

inline const std::vector<std::string> kTestToys = {"BIA", "XUCXAC"};

class MainSceneTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the main scene (once the simulators and settings are as the test wants).
    void Boot();
    // Steps until the home screen is open and the loading screen has faded out.
    bool RunUntilHome(double maxSeconds = 60);
    void BootToHome() {
        Boot();
        ASSERT_TRUE(RunUntilHome()) << "the home screen never opened";
    }
    // Steps until pred holds (checked after each frame); false when maxSeconds pass first.
    bool StepUntil(const std::function<bool()>& pred, double maxSeconds);

    // The GAME grid's cell of a toy, or null.
    game::ToyItem* Cell(const std::string& id) const;
    // Clicks the toy's cell and waits through the fake loading screen (and an interstitial)
    // until the toy object runs.
    bool OpenToyFromCell(const std::string& id, double maxSeconds = 20);
    // Clicks the overlay's back button and waits until the home screen shows and the fake
    // loading screen is gone.
    bool PressBack(double maxSeconds = 20);
    void ClickBack();

    bool AtHome() const;      // menu shown, overlay hidden, no fake loading screen
    bool ToyRunning() const;  // a toy object is alive
    bool FakeLoadingShown() const;

    game::HovantaController* home() const;
    game::Controller* controller() const;
    game::FirebaseController* remote() const;
    game::DataController* data() const;

    const std::vector<engine::sdk::AnalyticsEvent>& Analytics() const;
    // Events of that name (and with that "source" when one is given).
    int CountEvent(const std::string& name, const std::string* source = nullptr) const;
    int CountEvent(const std::string& name, const std::string& source) const { return CountEvent(name, &source); }
    engine::sdk::SdkJournal& Journal() const { return engine::sdk::SdkJournal::Instance(); }
    int JournalCount(const std::string& prefix) const;

    // The mediation simulator's plans of the units the game uses (scripts apply to the next loads).
    engine::sdk::MaxPlan& InterstitialPlan() const;
    engine::sdk::MaxPlan& RewardedPlan() const;
};

}  // namespace testsupport
