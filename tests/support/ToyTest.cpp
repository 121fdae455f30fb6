/*
 * Puts one toy on the home screen, opens it and measures its effects against baselines.
 * BootWithToy takes the home snapshot, OpenToy the error count, and LeftBehind compares a later
 * snapshot with the first, so they are called in that order.
 */
#include "support/ToyTest.h"

#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/Scene.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"

namespace testsupport {

void ToyTest::TearDown() {
    // Released before the base tears down the engine, to which the helper holds a reference.
    input.reset();
    MainSceneTest::TearDown();
}

void ToyTest::BootWithToy(const std::string& id, const std::string& folder, game::ToyRegistry::Builder build) {
    toyId = id;
    // Registered after SetUp, which empties the registry, and before the scene is built.
    game::ToyRegistry::Register(id, folder, std::move(build));
    input = std::make_unique<InputHelpers>(*engine);
    BootToHome();
    for (auto* carousel : engine::FindObjectsOfType<game::FeatureBannerControl>(true))
        carousel->timeRateSwipe = 1e9f;
    home()->OnClickCloseFortuneCookies();
    StepSeconds(1.5);
    engine::Physics2DWorld::Current();  // made before the capture, so a 2D toy leaves no new world
    home_ = Storm::CaptureHome(*engine);
    log.Clear();
}

bool ToyTest::OpenToy(int frames) {
    if (!OpenToyFromCell(toyId)) return false;
    StepFrames(frames);
    // Taken after the frames, so errors logged while opening are left out of ToyErrors.
    errorsAtOpen_ = ErrorCount();
    return true;
}

int ToyTest::Played(const std::string& clip) { return engine::AudioMixer::Current()->PlayCount(clip); }

int ToyTest::Pulses() { return engine::Haptics::Current()->count(); }

int ToyTest::RelaxTicks() {
    auto* gauge = engine::FindObjectOfType<game::CanvasProcessRelax>();
    if (!gauge) return 0;
    int n = 0;
    // Adds 1 for a positive rate and 0 otherwise: rates 2, 0 and 1 give 2 ticks.
    for (const auto& call : gauge->relaxCalls) n += call.countRate > 0;
    return n;
}

std::string ToyTest::LeftBehind(double settleSeconds) {
    StepSeconds(settleSeconds + game::AudioController::kRecheckSeconds);
    std::string out;
    for (const auto& problem : Storm::CompareHome(home_, Storm::CaptureHome(*engine))) out += problem + "\n";
    return out;
}

}  // namespace testsupport
