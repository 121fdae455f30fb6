// toybox: the game executable. Headless (simulated time) it drives the road through
// the main scene: start-up to the home screen, a toy opened from its cell, a short
// play, back home, printing the log and the analytics events as they happen.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Desktop.h"
#include "app/Storm.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/sdk/Simulators.h"
#include "game/Game.h"
#include "game/scenes/HeadlessRoad.h"
#include "game/scenes/MainScene.h"
#include "game/toys/ToyRegistry.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"toybox: a collection of small touch, tilt and physics toys"};
    bool headless = false;
    double seconds = 2;
    uint64_t seed = 0;
    std::string dataDir, settingsPath, simulatorsPath;
    app.add_flag("--headless", headless, "Run without a window, in simulated time");
    app.add_option("--seconds", seconds, "Simulated seconds to run on after the road")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_option("--data-dir", dataDir, "Folder for the save file and preferences");
    app.add_option("--settings", settingsPath, "Settings file (ad identifiers, keys, addresses)");
    app.add_option("--simulators", simulatorsPath, "Behaviour of the simulated SDKs (fill, latency, consent ...)");
    app::ScreenshotPlan shots;
    app.add_option("--screenshot", shots.file, "Save a PNG of the last frame after the run");
    app.add_option("--screenshot-at", shots.at, "Save PNGs at these seconds of the run (1,2.5,...)")->delimiter(',');
    app.add_option("--screenshot-dir", shots.dir, "Folder for the --screenshot-at pictures")->capture_default_str();
    game::StormCommand stormCommand;
    CLI::App* storm = game::AddStormCommand(app, stormCommand);
    CLI11_PARSE(app, argc, argv);

    std::optional<fs::path> cliData;
    if (!dataDir.empty()) cliData = fs::path(dataDir);
    engine::DataFolder::Set(engine::DataFolder::Resolve(cliData, game::kAppName));
    engine::PlayerPrefs::Open(engine::DataFolder::Get() / engine::PlayerPrefs::kFileName);
    fs::path settings =
        settingsPath.empty() ? fs::path(TOYBOX_SOURCE_DIR) / "config" / "settings.json" : fs::path(settingsPath);
    if (!engine::Settings::Load(settings)) engine::Debug::LogWarning("Settings file could not be read; ads stay off");
    engine::Random::InitState(seed);
    engine::sdk::ApplicationSimulator::SetDataFolder(engine::DataFolder::Get().string());
    fs::path sims =
        simulatorsPath.empty() ? fs::path(TOYBOX_SOURCE_DIR) / "config" / "simulators.json" : fs::path(simulatorsPath);
    if (!engine::sdk::Simulators::LoadAndApply(sims.string()))
        engine::Debug::LogWarning("Simulator settings could not be read; SDK defaults apply");
    if (headless) engine::sdk::FirebaseSimulator::SetEcho(true);
    if (storm->parsed()) {
        const int stormCode = game::RunStormCommand(stormCommand);
        engine::PlayerPrefs::Close();
        return stormCode;
    }

    bool window = !headless && app::Desktop::Available();
    if (!headless && !window) engine::Debug::Log("No display for a window; running headless");
    int code = 0;
    double ran = 0;
    {
        engine::Engine eng;
        game::ToyRegistry::RegisterCatalogue();
        game::BuildMainScene();
        app::Screenshots screenshots(eng, shots, !window);
        if (window) {
            code = app::Desktop(eng, screenshots, app.count("--seconds") ? seconds : 0).Run();
            ran = engine::Time::unscaledTime;
            eng.Quit();
        } else {
            const double frame = 1.0 / 60.0;
            game::RoadResult road = game::RunHeadlessRoad(eng, frame);
            int frames = static_cast<int>(seconds / frame + 0.5);
            for (int i = 0; i < frames && !eng.quitRequested(); ++i) eng.Step(frame);
            ran = engine::Time::unscaledTime;
            eng.Quit();
            std::printf("toybox: home screen %s; toy %s %s; back home %s\n", road.homeOpened ? "opened" : "NOT opened",
                        road.toy.empty() ? "(none in this build)" : road.toy.c_str(),
                        road.toy.empty() ? "-" : (road.toyOpened ? "opened" : "NOT opened"),
                        road.toy.empty() ? "-" : (road.backHome ? "yes" : "no"));
            if (!road.homeOpened || (!road.toy.empty() && (!road.toyOpened || !road.backHome))) code = 1;
        }
    }
    engine::PlayerPrefs::Close();
    std::printf("toybox: ran %.1f simulated seconds\n", ran);
    return code;
}
