#pragma once
// The home-screen controller: start-up and the loading screen, the connection test,
// the return home with its delayed offers, the toy tabs, the item-unlock memory, the
// continue popup and the settings buttons. Toys read the running toy id and the pause
// flag from here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/PopupContinueData.h"
#include "game/shell/PopupRandomToy.h"
#include "game/shell/TabToyPanel.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class HovantaController : public RegisteredSingleton<HovantaController> {
  public:
    static constexpr int kResetItemCount = 100;  // item indices 0..99 of each toy
    static constexpr float kBarHeight = 45.2f;
    static constexpr float kBarFullWidth = 877.2075f;

    // Loading screen and connection.
    engine::Ref<engine::GameObject> LoadingAnim;  // image (swallows touches) and canvas group
    engine::Ref<engine::GameObject> PopupNoConnection;
    engine::Ref<engine::Button> BtnReConnect;
    engine::Ref<engine::RectTransform> loadingProgress;
    engine::Ref<engine::UIText> txtLoadingStates;  // the ad layer writes it too
    std::vector<std::shared_ptr<engine::Sprite>> iconToys;
    bool isCheckCn = false;    // a connection test is running
    bool isConnected = false;  // result of the last connection test
    bool isFirstOpen = false;  // the home screen has opened once
    int timeOutCheckConnect = 4;

    // The running toy and the return home.
    std::string nameToySelect;  // the running toy id; "MENU" is the home screen
    bool isGamePause = false;   // the global pause of the running toy
    // The back button was pressed: the toy still runs behind the fake loading screen, but
    // its reports open no popup and set no pause any more. Cleared at the next toy start.
    bool isReturningHome = false;
    bool isFavourite = false;   // the FAVOURITE tab is shown
    int BackCount = 0;          // returns home, paces the delayed offers
    float countFQuota = 0;      // continue popup: seconds counted
    int countIntQuota = 0;      // continue popup: turns counted
    bool isQuota = false;       // continue popup: the time quota has fired
    PopupContinueData quotaContinue;
    engine::Ref<engine::GameObject> PopUpSetting;
    engine::Ref<engine::GameObject> PopupNoAds;
    engine::Ref<engine::GameObject> PopUpContinueToyVideo;
    engine::Ref<engine::Button> btnContinue;
    engine::Ref<PopupRandomToy> popupRamdomToy;

    // Tabs and grids.
    std::shared_ptr<engine::Sprite> spriteNormalMenu;
    std::shared_ptr<engine::Sprite> spriteSelectMenu;
    engine::Ref<TabToyPanel> toyPanel;
    engine::Ref<engine::GameObject> panelGame;
    engine::Ref<engine::Image> btnGame;
    engine::Ref<TabToyPanel> toyFavouritePanel;
    engine::Ref<engine::GameObject> panelFavourite;
    engine::Ref<engine::Image> btnFavourite;
    engine::Ref<FeatureBannerControl> featureBannerControl;

    // Fortune cookies.
    engine::Ref<engine::GameObject> PopUpFortuneCookies;
    engine::Ref<engine::GameObject> PopUpCrackEnjoy;
    engine::Ref<engine::GameObject> iconVdCookies;
    engine::Ref<engine::UIText> txtContentFortuneCookies;

    // Catalogue ids for the daily reset when no remote service runs (tests of the toolkit);
    // empty: the remote catalogue.
    std::vector<std::string> catalogueIds;

    void Awake() override;
    void Start() override;

    // Start-up and loading screen.
    void LoadIconToy();
    void LoadingFirstOpen();
    void SetProgressLoading(float value, float timeDue, std::function<void()> callSuccess = nullptr);
    void CheckConnectionGame(bool isShowPoppup, std::function<void()> ssCall = nullptr,
                             std::function<void()> errorCall = nullptr);
    void OpenAdsConplete();
    void ReConnection();
    void LoadingShowOpenAds();
    // The retry button once the home screen has opened: test again, and on success
    // hide the popup and bring the banner back.
    void RetryConnection();

    // Toy switching and return home.
    void SetGameStart(const std::string& id);
    void BackMenuFromToy();
    void BackMenu();
    void HideAllPopUp();
    std::string GetRandomGameAndToy();
    // The way home when the opened id had no toy object.
    void CloseMissingToy();

    // Tabs.
    void OnClickSelectPanel(std::string namePanel);
    void OnShowPanelFavourite();
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& code) const;

    // Item-unlock memory.
    void SetItemSkinReward(int idToy, const std::string& modeCount);
    bool GetItemSkinReward(int idToy, const std::string& modeCount);
    // The daily reset: 0 under toy id + index for every catalogue toy and index 0..99 where
    // such a key exists (keys with a mode text are kept), then the next reset at the coming
    // midnight.
    void ResetItemSkinReward();

    // Continue popup.
    void CheckContinuePopupBuyTime(float timeR);
    void CheckContinuePopupBuyCount();
    void ShowPopupContinue();
    // False once the return home has begun or at home: a toy's late report opens nothing.
    bool ToyCanOpenPopup() const;
    void OnContinueReward();

    // Fortune cookies.
    void CheckFortuneCookies();
    void OnClickCloseFortuneCookies();
    void OnClickShowVideoFortuneCookies();
    // The video's reward: the crack popup with a random message; no more cookies today.
    void RewardFortuneCookies();

    // Settings popup.
    void OnBtnSettingClick();
    void OnBtnRateUsClick();
    void OnBtnQuitCLick();
    void OnBtnPrivacyClick();

  private:
    engine::Coroutine CheckConnection(bool isShowPoppup, std::function<void()> ssCall, std::function<void()> errorCall);
    engine::Coroutine DelayedOffers();
    void ShowLoadingScreen();
    void ShowBanner();
    void HideBanner();
    void Status(const std::string& text);
};

}  // namespace game
