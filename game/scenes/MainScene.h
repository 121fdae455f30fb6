#pragma once
namespace game {
// Builds the main scene: services, home screen, popups, loading screen.
void BuildMainScene();
}  // namespace game
