#pragma once
// The road the headless app drives through the main scene with scripted touches:
// start-up to the home screen, the first toy of the GAME grid opened by tapping its
// cell (through the fake loading screen), a short play, the back button, home again.
#include <string>

namespace engine {
class Engine;
}

namespace game {

struct RoadResult {
    bool homeOpened = false;
    std::string toy;  // the toy opened, empty when the build has none
    bool toyOpened = false;
    bool backHome = false;
};

// Runs the road on the engine's current scene (built by BuildMainScene) at the frame time given.
RoadResult RunHeadlessRoad(engine::Engine& engine, double frame = 1.0 / 60.0);

}  // namespace game
