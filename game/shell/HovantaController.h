#pragma once
// The home-screen controller. For now only the members the toolkit reaches: the pause
// flag, the running toy id, the connection state and the daily reset of item unlocks.
#include <string>
#include <vector>

#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class HovantaController : public RegisteredSingleton<HovantaController> {
  public:
    static constexpr int kResetItemCount = 100;  // item indices 0..99 of each toy

    bool isGamePause = false;            // the global pause of the running toy
    std::string nameToySelect = "MENU";  // the running toy id; "MENU" is the home screen
    bool isConnected = false;            // result of the last connection test
    // Toy ids of the catalogue; stands in for the remote configuration's list.
    std::vector<std::string> catalogueIds;

    // The daily reset: 0 under toy id + index for every catalogue toy and index 0..99
    // (keys with a mode text are kept), then the next reset at the coming midnight.
    void ResetItemSkinReward();
};

}  // namespace game
