/*
 * Declares the storm subcommand and runs it once the command line is parsed. CLI11 writes the
 * option values straight into the caller's StormCommand, so that struct must stay alive until
 * parsing is done. The run then turns the toy name into a catalogue id, builds the main scene in
 * an engine of its own, and reduces the storm's list of problems to a printed report and an exit
 * code: 0 for none, 1 for some, 2 for an unknown toy.
 */
#include "app/Storm.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/scenes/MainScene.h"
#include "game/storm/Storm.h"
#include "game/toys/ToyRegistry.h"

namespace game {

CLI::App* AddStormCommand(CLI::App& app, StormCommand& command) {
    CLI::App* storm = app.add_subcommand("storm", "A seeded storm of input on one toy, then home and back again");
    storm->add_option("--toy", command.toy, "Toy id of the catalogue, in any letter case")->required();
    storm->add_option("--seconds", command.seconds, "Simulated seconds of storm per visit")
        ->capture_default_str()
        ->check(app::Between(0, 86400, true));
    storm->add_option("--seed", command.seed, "Seed of the storm (a failing test prints it)")->capture_default_str();
    storm->add_option("--visits", command.visits, "Times the toy is opened, stormed and left")
        ->capture_default_str()
        ->check(app::Between(1, 100000));
    // The app's own options (--data-dir, --settings ...) may follow the subcommand too.
    storm->fallthrough();
    return storm;
}

int RunStormCommand(const StormCommand& command) {
    // Declared before the engine, so it is destroyed after it and still exists while the engine is
    // torn down.
    engine::LogCapture log;
    engine::Engine eng;
    ToyRegistry::RegisterCatalogue();
    const std::string id = app::CatalogueId(command.toy);
    // An empty id means no match: the known ids are listed and the run ends before any scene is
    // built.
    if (id.empty()) {
        std::fprintf(stderr, "toybox storm: no toy %s in this build; toys:", command.toy.c_str());
        for (const auto& toy : ToyRegistry::Toys()) std::fprintf(stderr, " %s", toy.id.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    BuildMainScene();
    game::Storm storm(eng, log,
                      {.toy = id, .seconds = command.seconds, .seed = command.seed, .visits = command.visits});
    const game::Storm::Result result = storm.Run();
    eng.Quit();
    std::printf("toybox storm: %s %s: %d actions, %d times reopened after a back press, %d visits opened by id\n",
                id.c_str(), result.problems.empty() ? "held" : "FAILED", result.actions, result.reopened,
                result.openedDirectly);
    if (!result.problems.empty()) std::printf("%s\n", result.Describe().c_str());
    return result.problems.empty() ? 0 : 1;
}

}  // namespace game
