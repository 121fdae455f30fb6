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
    // used by the shell services
    // The connection test: reads reachability, sets isConnected and runs the matching callback.
    void CheckConnectionGame(bool isShowPoppup, std::function<void()> ssCall, std::function<void()> errorCall);

    // used by the shell services: the settings popup and its buttons
    engine::Ref<engine::GameObject> PopUpSetting;
    void OnBtnSettingClick();
    void OnBtnRateUsClick();  // the store page
    void OnBtnQuitCLick();
    void OnBtnPrivacyClick();

    // used by the shell services: the daily fortune cookie
    engine::Ref<engine::GameObject> PopUpFortuneCookies;  // the offer
    engine::Ref<engine::GameObject> PopUpCrackEnjoy;      // the crack popup's object
    engine::Ref<engine::GameObject> iconVdCookies;        // the video icon on the open button
    engine::Ref<engine::UIText> txtContentFortuneCookies;
    // Shows the offer at home, when the feature is on, on a new day and once the interval
    // since the last close or open has passed.
    void CheckFortuneCookies();
    void OnClickCloseFortuneCookies();
    void OnClickShowVideoFortuneCookies();
    // The video's reward: the crack popup with a random message; no more cookies today.
    void RewardFortuneCookies();
};

}  // namespace game
