// toybox: the game executable. Headless (simulated time) it drives the road through
// the main scene: start-up to the home screen, a toy opened from its cell, a short
// play, back home, printing the log and the analytics events as they happen.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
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

namespace {

// A command-line mistake: said once, clearly, before anything runs or is stored.
int Refuse(const std::string& what) {
    // Returns the exit code as well as printing, so a caller can leave main with `return
    // Refuse(...)`; 2 keeps a refusal apart from 1, a run that failed.
    std::fprintf(stderr, "toybox: %s\n", what.c_str());
    return 2;
}

}  // namespace

// Order matters here: parse, check the named files, settle the data folder, open the preferences,
// and only then create an engine. A storm branches off before the window or headless choice and
// has its own clean-up.
int main(int argc, char** argv) {
    CLI::App app{"toybox: a collection of small touch, tilt and physics toys"};
    app.set_version_flag("--version", TOYBOX_VERSION);
    bool headless = false;
    double seconds = 2;
    uint64_t seed = 0;
    std::string dataDir, settingsPath, simulatorsPath;
    app.add_flag("--headless", headless, "Run without a window, in simulated time");
    app.add_option("--seconds", seconds,
                   "Headless: simulated seconds to run on after the demo (default 2). Window: close after this "
                   "many real seconds (default: when the window is closed)")
        ->check(app::Between(0, 86400));
    // Separate from the storm's own --seed: in `toybox --seed 5 storm --seed 7`, 5 goes to the
    // engine's generator and 7 to the storm.
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_option("--data-dir", dataDir, "Folder for the save file and preferences");
    app.add_option("--settings", settingsPath, "Settings file (ad identifiers, keys, addresses)");
    app.add_option("--simulators", simulatorsPath, "Behaviour of the simulated SDKs (fill, latency, consent ...)");
    app::ScreenshotPlan shots;
    app.add_option("--screenshot", shots.file, "Save a PNG of the last frame after the run");
    app.add_option("--screenshot-at", shots.at, "Save PNGs at these seconds of the run (1,2.5,...)")
        ->delimiter(',')
        ->check(app::Between(0, 86400));
    app.add_option("--screenshot-dir", shots.dir, "Folder for the --screenshot-at pictures")->capture_default_str();
    game::StormCommand stormCommand;
    // The pointer is kept because parsed() on it later tells whether the user chose the
    // subcommand.
    CLI::App* storm = game::AddStormCommand(app, stormCommand);
    // This macro returns from main by itself on a parse error, and also after --help or --version,
    // so nothing below runs in those cases.
    CLI11_PARSE(app, argc, argv);

    // Named files are checked before the data folder is made, so a refused run leaves no trace.
    const fs::path settings = settingsPath.empty() ? app::ConfigFile("settings.json") : fs::path(settingsPath);
    // A file the user named must load or the run is refused; the default file may fail with just a
    // warning. The simulators file below follows the same rule.
    if (!engine::Settings::Load(settings)) {
        if (!settingsPath.empty()) return Refuse("--settings " + settingsPath + " can't be read or is not valid");
        engine::Debug::LogWarning("Settings file could not be read; ads stay off");
    }
    const fs::path sims = simulatorsPath.empty() ? app::ConfigFile("simulators.json") : fs::path(simulatorsPath);
    if (!engine::sdk::Simulators::LoadAndApply(sims.string())) {
        if (!simulatorsPath.empty()) return Refuse("--simulators " + simulatorsPath + " can't be read or is not valid");
        engine::Debug::LogWarning("Simulator settings could not be read; SDK defaults apply");
    }
    // A storm stores nothing of the player's: a fresh folder of its own unless one is named.
    fs::path stormFolder;
    // Left empty when neither --data-dir nor a storm sets it, which leaves the choice of folder to
    // Resolve.
    std::optional<fs::path> cliData;
    if (!dataDir.empty()) {
        cliData = fs::path(dataDir);
    } else if (storm->parsed()) {
        // stormFolder is set only on this path, and the clean-ups below test it, so a folder named
        // with --data-dir is never deleted after a storm.
        stormFolder = app::MakeTemporaryFolder("storm");
        if (stormFolder.empty()) return Refuse("no temporary folder for the storm's data could be made");
        cliData = stormFolder;
    }
    const fs::path folder = engine::DataFolder::Resolve(cliData, game::kAppName);
    std::string why;
    if (!app::UsableDataFolder(folder, why)) {
        std::error_code ec;
        // This early return skips the storm's normal clean-up, so the temporary folder is removed
        // here too.
        if (!stormFolder.empty()) fs::remove_all(stormFolder, ec);
        return Refuse("the data folder " + folder.string() + " can't be used: " + why +
                      (dataDir.empty() ? "; name another with --data-dir DIR" : ""));
    }
    engine::DataFolder::Set(folder);
    engine::sdk::ApplicationSimulator::SetDataFolder(folder.string());

    engine::PlayerPrefs::Open(folder / engine::PlayerPrefs::kFileName);
    engine::Random::InitState(seed);
    if (headless) engine::sdk::FirebaseSimulator::SetEcho(true);
    if (storm->parsed()) {
        const int stormCode = game::RunStormCommand(stormCommand);
        // The storm's engine was local to RunStormCommand and is already gone, so the preferences
        // can be closed, and only then is the folder holding their file removed. The error_code
        // overload keeps a failed removal from throwing and losing the storm's exit code.
        engine::PlayerPrefs::Close();
        std::error_code ec;
        if (!stormFolder.empty()) fs::remove_all(stormFolder, ec);
        return stormCode;
    }

    bool window = !headless && app::Desktop::Available();
    if (!headless && !window) engine::Debug::Log("No display for a window; running headless");
    int code = 0;
    double ran = 0;
    {
        // The enclosing block destroys the engine before PlayerPrefs::Close below, so the
        // preferences stay open throughout its teardown.
        engine::Engine eng;
        game::ToyRegistry::RegisterCatalogue();
        game::BuildMainScene();
        app::Screenshots screenshots(eng, shots, !window);
        if (window) {
            // The default of 2 seconds is meant for headless runs, so 0 is passed unless --seconds
            // was really given; otherwise every window would close after two seconds.
            code = app::Desktop(eng, screenshots, app.count("--seconds") ? seconds : 0).Run();
            // Read while the engine still exists, into a variable declared outside the block so
            // the last line can print it.
            ran = engine::Time::unscaledTime;
            eng.Quit();
        } else {
            const double frame = 1.0 / 60.0;
            game::RoadResult road = game::RunHeadlessRoad(eng, frame);
            // Adding 0.5 rounds to the nearest frame instead of cutting off: 2 seconds gives 120
            // frames even if the division lands just under, and 0.01 seconds (0.6 of a frame)
            // gives 1. The largest accepted value, 86400, gives 5,184,000, well within int.
            int frames = static_cast<int>(seconds / frame + 0.5);
            for (int i = 0; i < frames && !eng.quitRequested(); ++i) eng.Step(frame);
            ran = engine::Time::unscaledTime;
            eng.Quit();
            std::printf("toybox: home screen %s; toy %s %s; back home %s\n", road.homeOpened ? "opened" : "NOT opened",
                        road.toy.empty() ? "(none in this build)" : road.toy.c_str(),
                        road.toy.empty() ? "-" : (road.toyOpened ? "opened" : "NOT opened"),
                        road.toy.empty() ? "-" : (road.backHome ? "yes" : "no"));
            // A build without toys passes once the home screen opened; with a toy, it must also
            // have opened and led back home.
            if (!road.homeOpened || (!road.toy.empty() && (!road.toyOpened || !road.backHome))) code = 1;
        }
    }
    engine::PlayerPrefs::Close();
    std::printf("toybox: ran %.1f simulated seconds\n", ran);
    return code;
}
