#include "app/Storm.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/scenes/MainScene.h"
#include "game/toys/ToyRegistry.h"
#include "support/Storm.h"

namespace game {

CLI::App* AddStormCommand(CLI::App& app, StormCommand& command) {
    CLI::App* storm = app.add_subcommand("storm", "A seeded storm of input on one toy, then home and back again");
    storm->add_option("--toy", command.toy, "Toy id of the catalogue")->required();
    storm->add_option("--seconds", command.seconds, "Simulated seconds of storm per visit")
        ->check(CLI::PositiveNumber);
    storm->add_option("--seed", command.seed, "Seed of the storm (a failing test prints it)");
    storm->add_option("--visits", command.visits, "Times the toy is opened, stormed and left")
        ->check(CLI::PositiveNumber);
    return storm;
}

int RunStormCommand(const StormCommand& command) {
    engine::LogCapture log;
    engine::Engine eng;
    ToyRegistry::RegisterCatalogue();
    if (!ToyRegistry::Has(command.toy)) {
        std::printf("toybox storm: no toy %s in this build; toys:", command.toy.c_str());
        for (const auto& toy : ToyRegistry::Toys()) std::printf(" %s", toy.id.c_str());
        std::printf("\n");
        return 2;
    }
    BuildMainScene();
    testsupport::Storm storm(eng, log,
                             {.toy = command.toy, .seconds = command.seconds, .seed = command.seed,
                              .visits = command.visits});
    const testsupport::Storm::Result result = storm.Run();
    eng.Quit();
    std::printf("toybox storm: %s: %d actions, %d visits opened by id\n", result.problems.empty() ? "held" : "FAILED",
                result.actions, result.openedDirectly);
    if (!result.problems.empty()) std::printf("%s\n", result.Describe().c_str());
    return result.problems.empty() ? 0 : 1;
}

}  // namespace game
