#pragma once
// The home-screen controller. For now only the members the toolkit reaches: the pause
// flag, the running toy id, the connection state and the daily reset of item unlocks.
#include <functional>  // used by the ads layer
#include <string>
#include <vector>

#include "engine/GameObject.h"        // used by the ads layer
#include "engine/ui/RectTransform.h"  // used by the ads layer
#include "engine/ui/UIText.h"         // used by the ads layer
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

    engine::Ref<engine::UIText> txtLoadingStates;        // used by the ads layer
    engine::Ref<engine::RectTransform> loadingProgress;  // used by the ads layer (the bar SetProgressLoading grows)
    engine::Ref<engine::GameObject> PopupNoAds;          // used by the ads layer
    bool isFirstOpen = false;                            // used by the ads layer
    void SetProgressLoading(float value, float timeDue, std::function<void()> callSuccess);  // used by the ads layer
    void OpenAdsConplete();                                                                  // used by the ads layer
};

}  // namespace game
