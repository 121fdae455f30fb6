/*
 * Boots the game's main scene and drives it frame by frame, judging progress by the state of the
 * scene's controllers. SetUp loads the settings and fills the toy registry, so it must come before
 * Boot. The waiting helpers go through StepUntil with a predicate over live objects, and the
 * predicates check their pointers before use. Clicks call a button's onClick directly instead of
 * sending touches.
 */
#include "support/MainSceneFixture.h"

#include <cmath>
#include <filesystem>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/ui/Button.h"
#include "game/scenes/MainScene.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/TabToyPanel.h"
#include "game/shell/ToyItem.h"
#include "game/toolkit/DataController.h"
#include "game/toys/ToyRegistry.h"

using namespace engine;
using namespace game;

namespace testsupport {

void MainSceneTest::SetUp() {
    EngineTest::SetUp();
    CanvasProcessRelax::recordCalls = true;
    Settings::Load(std::filesystem::path(TOYBOX_SOURCE_DIR) / "config" / "settings.json");
    // Only the test toys: the icons of an earlier run go with the old assets.
    Resources::ClearAssets();
    // Emptied first so that only the ids in kTestToys are registered, whatever an earlier test
    // left.
    ToyRegistry::Clear();
    for (const std::string& id : kTestToys)
        ToyRegistry::Register(id, "Test", [id] {
            // id is captured by value, so the builder does not depend on the loop's reference.
            auto* toy = GameObject::Create(id);
            toy->AddComponent<FrameCounterToy>();
            return toy;
        });
}

void MainSceneTest::TearDown() {
    CanvasProcessRelax::recordCalls = false;
    ToyRegistry::Clear();
    EngineTest::TearDown();
    Settings::Clear();
}

void MainSceneTest::Boot() {
    BuildMainScene();
}

bool MainSceneTest::StepUntil(const std::function<bool()>& pred, double maxSeconds) {
    // Rounded up, so part of a frame still gets a whole step: a limit of 2.5 frames allows 3. With
    // a limit of zero no frame runs and the result is false, even if pred already holds.
    const int frames = static_cast<int>(std::ceil(maxSeconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        StepFrames(1);
        if (pred()) return true;
    }
    return false;
}

bool MainSceneTest::RunUntilHome(double maxSeconds) {
    return StepUntil(
        [this] {
            // Looked up afresh after each frame. The loading object must exist and be inactive, so
            // a missing one does not count as faded out.
            auto* h = home();
            return h && h->isFirstOpen && h->LoadingAnim && !h->LoadingAnim->activeSelf();
        },
        maxSeconds);
}

ToyItem* MainSceneTest::Cell(const std::string& id) const {
    auto* h = home();
    auto* grid = h ? h->toyPanel.get() : nullptr;
    if (!grid) return nullptr;
    // Passing true takes in inactive cells too, so a found cell need not be visible;
    // OpenToyFromCell checks that itself.
    for (auto* cell : grid->gameObject()->GetComponentsInChildren<ToyItem>(true))
        if (cell->id == id) return cell;
    return nullptr;
}

// Records a test failure at once when the cell or its button is missing or the cell is inactive. A
// timeout only returns false, leaving the assertion to the caller.
bool MainSceneTest::OpenToyFromCell(const std::string& id, double maxSeconds) {
    ToyItem* cell = Cell(id);
    auto* button = cell ? cell->gameObject()->GetComponent<Button>() : nullptr;
    if (!button || !cell->gameObject()->activeInHierarchy()) {
        ADD_FAILURE() << "no cell for " << id;
        return false;
    }
    button->onClick.Invoke();
    return StepUntil([this] { return ToyRunning() && !FakeLoadingShown(); }, maxSeconds);
}

void MainSceneTest::ClickBack() {
    auto* c = controller();
    auto* back = c && c->opzioni ? c->opzioni->GetComponentInChildren<Button>(true) : nullptr;
    ASSERT_NE(back, nullptr);
    back->onClick.Invoke();
}

bool MainSceneTest::PressBack(double maxSeconds) {
    ClickBack();
    return StepUntil([this] { return AtHome(); }, maxSeconds);
}

bool MainSceneTest::AtHome() const {
    auto* c = controller();
    return c && c->menu && c->menu->activeSelf() && c->opzioni && !c->opzioni->activeSelf() && !ToyRunning() &&
           !FakeLoadingShown();
}

bool MainSceneTest::ToyRunning() const {
    auto* c = controller();
    return c && c->scenaAttiva;
}

bool MainSceneTest::FakeLoadingShown() const {
    auto* c = controller();
    return c && c->fakeLoadingCanvas && c->fakeLoadingCanvas->gameObject()->activeSelf();
}

HovantaController* MainSceneTest::home() const {
    return HovantaController::Instance();
}
Controller* MainSceneTest::controller() const {
    return Controller::Instance();
}
FirebaseController* MainSceneTest::remote() const {
    return FirebaseController::Instance();
}
DataController* MainSceneTest::data() const {
    return DataController::Instance();
}

const std::vector<sdk::AnalyticsEvent>& MainSceneTest::Analytics() const {
    return sdk::FirebaseSimulator::AnalyticsEvents();
}

int MainSceneTest::CountEvent(const std::string& name, const std::string* source) const {
    int n = 0;
    for (const auto& e : Analytics()) {
        if (e.name != name) continue;
        if (!source) {
            ++n;
            continue;
        }
        // With a source given, only a string parameter of that name and exact value counts; an
        // event that lacks it, or holds another type there, adds nothing.
        for (const auto& p : e.parameters)
            if (p.Name == "source")
                if (auto* v = std::get_if<std::string>(&p.Value); v && *v == *source) ++n;
    }
    return n;
}

int MainSceneTest::JournalCount(const std::string& prefix) const {
    return static_cast<int>(Journal().Texts(prefix).size());
}

// The unit id is read from the settings on each call, so the settings must be loaded by then.
sdk::MaxPlan& MainSceneTest::InterstitialPlan() const {
    return sdk::MaxSimulator::Plan(sdk::MaxSimulator::Format::Interstitial, Settings::GetString("max.interstitialId"));
}

sdk::MaxPlan& MainSceneTest::RewardedPlan() const {
    return sdk::MaxSimulator::Plan(sdk::MaxSimulator::Format::Rewarded, Settings::GetString("max.rewardedId"));
}

}  // namespace testsupport
