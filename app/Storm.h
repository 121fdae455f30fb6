#pragma once
// `toybox storm --toy ID --seconds N --seed S`: a long seeded storm of input on one toy
// of the main scene, then home, the checks, and the toy again. Prints what went wrong
// and exits 1 on any problem; the same seed replays the same storm.
#include <cstdint>
#include <string>

namespace CLI {
class App;
}

namespace game {

struct StormCommand {
    std::string toy;
    double seconds = 60;
    uint64_t seed = 1;
    int visits = 2;
};

// Adds the subcommand to the app; its options fill command.
CLI::App* AddStormCommand(CLI::App& app, StormCommand& command);
int RunStormCommand(const StormCommand& command);

}  // namespace game
