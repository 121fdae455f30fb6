/*
 * Runs the shell around the toys: the loading screen, the switch into a toy and back to the menu,
 * the tabs, and the popups that offer a rewarded video. Start-up tests the connection and asks for
 * consent; LoadingShowOpenAds and ReConnection then lead to OpenAdsConplete, which builds the home
 * screen and fades the loading screen out. nameToySelect is the central shared state: it holds a
 * toy id or MENU, and it decides which popups may open and which item keys are used. SetGameStart
 * resets the continue counters that a running toy then advances. Callbacks handed to buttons,
 * tweens and ads hold an engine::Ref and test it, since they can run after the controller is gone.
 */
#include "game/shell/HovantaController.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/sdk/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/GDPRController.h"
#include "game/ads/MaxMediationController.h"
#include "game/shell/AdsController.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/FindCamCanvas.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/PopupRandomToy.h"
#include "game/shell/TabToyPanel.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/ToolHelper.h"
#include "game/toys/ToyRegistry.h"

namespace game {

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// Serves both as the value of nameToySelect while no toy runs and as the name passed to CreaScena.
constexpr const char* kMenu = "MENU";

// An unset reference is skipped, so callers need no null check of their own.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// toupper is undefined for negative values other than EOF, so each char goes through unsigned char
// first.
std::string Upper(std::string text) {
    for (auto& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// The parts are joined without a separator: toy "Gun", mode "A" and index 3 give "GunA3". Writing,
// reading and the reset must all build the key here, or a stored unlock would not be found again.
std::string ItemKey(const std::string& toy, const std::string& mode, int index) {
    return toy + mode + std::to_string(index);
}

}  // namespace

// ---- start-up and loading screen ----

void HovantaController::Awake() {
    LoadIconToy();
    isCheckCn = false;
    isConnected = false;
    isFirstOpen = false;
}

void HovantaController::Start() {
    engine::QualitySettings::SetQualityLevel(5, true);
    engine::Screen::sleepTimeoutNever = true;
    nameToySelect = kMenu;
    if (auto* retry = BtnReConnect.get()) {
        // The retry button does a different job in each phase: LoadingFirstOpen here, ReConnection
        // during the open-ad wait, RetryConnection once the game is open. Clearing it before each
        // change keeps one press from running an earlier phase as well.
        retry->onClick.RemoveAllListeners();
        engine::Ref<HovantaController> self(this);
        retry->onClick.AddListener([self] {
            if (self) self->LoadingFirstOpen();
        });
    }
    LoadingFirstOpen();
}

// Appends without clearing, so a second call would list the icons twice. The first sprite loaded
// is also the fallback of GetSprite.
void HovantaController::LoadIconToy() {
    for (auto& sprite : engine::Resources::LoadAll<engine::Sprite>(ToyRegistry::kIconFolder))
        iconToys.push_back(sprite);
}

// Restarts the loading screen from an empty bar, so it can also be run by the retry button.
// Success only moves the bar on and asks for consent; the game itself is opened through
// LoadingShowOpenAds or ReConnection.
void HovantaController::LoadingFirstOpen() {
    Debug::Log("LoadingFirstOpen");
    if (auto* bar = loadingProgress.get()) bar->SetSizeDelta({0, kBarHeight});
    Show(PopupNoConnection, false);
    ShowLoadingScreen();
    SetProgressLoading(100, 3);
    Status("Checking Connection");
    engine::Ref<HovantaController> self(this);
    // The false leaves the no-connection popup to the failure callback, which shows it and hides
    // the banner.
    CheckConnectionGame(
        false,
        [self] {
            if (!self) return;
            Debug::Log("LoadingFirstOpen 1");
            self->SetProgressLoading(300, 3);
            if (auto* consent = GDPRController::Instance()) consent->ShowUMP(nullptr);
        },
        [self] {
            if (!self) return;
            Debug::Log("LoadingFirstOpen 2");
            Show(self->PopupNoConnection, true);
            self->HideBanner();
        });
}

// value is a width in the bar's own units, not a percentage; the last stretch goes to
// kBarFullWidth. Without a bar the call returns before callSuccess is attached, so a step that
// waits for it does not run.
void HovantaController::SetProgressLoading(float value, float timeDue, std::function<void()> callSuccess) {
    auto* bar = loadingProgress.get();
    if (!bar) return;
    // Each call starts its own animation; one still running is left to run.
    auto tween = engine::Tween::SizeDelta(bar, {value, kBarHeight}, timeDue);
    if (callSuccess) tween.OnComplete(std::move(callSuccess));
}

void HovantaController::CheckConnectionGame(bool isShowPoppup, std::function<void()> ssCall,
                                            std::function<void()> errorCall) {
    // While one check is pending, another request is dropped together with both its callbacks.
    // Callers can't count on an answer to every call.
    if (isCheckCn) return;
    Show(PopupNoConnection, false);
    Debug::Log("CheckConnectInternet");
    isCheckCn = true;
    StartCoroutine(CheckConnection(isShowPoppup, std::move(ssCall), std::move(errorCall)));
}

// Exactly one of the two callbacks is chosen, and isShowPoppup decides whether the popup is
// handled here or left to the caller.
engine::Coroutine HovantaController::CheckConnection(bool isShowPoppup, std::function<void()> ssCall,
                                                     std::function<void()> errorCall) {
    // The cached state, read now; nothing is sent.
    const bool connected =
        engine::sdk::Application::InternetReachability() != engine::sdk::NetworkReachability::NotReachable;
    // The wait puts the callbacks in a later frame, so the caller's own code has finished before
    // they run.
    co_await engine::NextFrame();
    // Cleared before the callbacks, so that one of them may start a new check without being
    // dropped by the guard in CheckConnectionGame.
    isCheckCn = false;
    isConnected = connected;
    if (connected) {
        Debug::Log("Co Internet");
        if (isShowPoppup) Show(PopupNoConnection, false);
        if (ssCall) ssCall();
    } else {
        Debug::Log("Khong Internet");
        if (isShowPoppup) {
            Show(PopupNoConnection, true);
            HideBanner();
        }
        if (errorCall) errorCall();
    }
}

// Ends the loading phase: a last bar stretch, then the home screen is built behind the loading
// image, then that image fades out. It is reached from the timed wait or from a successful
// ReConnection.
void HovantaController::OpenAdsConplete() {
    // LoadingShowOpenAds sets the scale to 0 just before it calls here, so normal time is restored
    // first.
    engine::Time::timeScale = 1;
    // Stops the loading-bar stretches still running, so their callbacks never come.
    engine::Tween::PauseAll();
    Debug::Log("Open Game Call");
    isFirstOpen = true;
    if (auto* appOpen = AppOpenAdController::Instance()) appOpen->isFirstOpen = true;
    // From now on the start-up sequence can't finish again: retry only tests the connection.
    engine::Ref<HovantaController> self(this);
    if (auto* retry = BtnReConnect.get()) {
        retry->onClick.RemoveAllListeners();
        retry->onClick.AddListener([self] {
            if (self) self->RetryConnection();
        });
    }
    Status("Open Game");
    // Must start after PauseAll, which would otherwise halt this stretch too, and the home screen
    // built in its callback would not appear.
    SetProgressLoading(kBarFullWidth, 0.5f, [self] {
        if (!self) return;
        Debug::Log("Open Game Call 1");
        self->ShowBanner();
        self->OnClickSelectPanel("GAME");
        if (auto* panel = self->toyPanel.get()) panel->Init(false);
        if (auto* carousel = self->featureBannerControl.get()) carousel->Init();
        auto* loading = self->LoadingAnim.get();
        auto* image = loading ? loading->GetComponent<engine::Image>() : nullptr;
        auto* group = loading ? loading->GetComponent<engine::CanvasGroup>() : nullptr;
        // The image keeps catching taps while it fades, so the home screen below can't be pressed
        // until finish turns this off. Alpha goes back to 1 so that the fade starts from full
        // cover.
        if (image) image->raycastTarget = true;
        if (group) group->alpha = 1;
        Debug::Log("Open Game Call 2");
        auto finish = [self] {
            if (!self) return;
            Debug::Log("Open Game Call 3");
            if (auto* loading = self->LoadingAnim.get()) {
                if (auto* image = loading->GetComponent<engine::Image>()) image->raycastTarget = false;
                loading->SetActive(false);
            }
            Show(self->PopupNoConnection, false);
            self->CheckFortuneCookies();
        };
        // With no CanvasGroup there is nothing to fade, so finish runs directly; otherwise the
        // loading screen would stay up.
        if (group)
            engine::Tween::Fade(group, 0, 0.5f).OnComplete(finish);
        else
            finish();
    });
}

// The retry action once LoadingShowOpenAds has taken over the button. Unlike LoadingFirstOpen, a
// success here opens the game at once, without the consent step or the timed wait.
void HovantaController::ReConnection() {
    HideBanner();
    if (auto* bar = loadingProgress.get()) bar->SetSizeDelta({0, kBarHeight});
    Debug::Log("ReConnection");
    Show(PopupNoConnection, false);
    ShowLoadingScreen();
    // The stretch has no callback and only shows activity. On success, OpenAdsConplete halts it
    // through PauseAll and runs the bar to its end.
    SetProgressLoading(800, static_cast<float>(timeOutCheckConnect));
    Status("Checking Connection");
    engine::Ref<HovantaController> self(this);
    CheckConnectionGame(
        false,
        [self] {
            if (self) self->OpenAdsConplete();
        },
        [self] {
            if (!self) return;
            Show(self->PopupNoConnection, true);
            self->HideBanner();
        });
}

void HovantaController::LoadingShowOpenAds() {
    engine::Ref<HovantaController> self(this);
    if (auto* retry = BtnReConnect.get()) {
        retry->onClick.RemoveAllListeners();
        retry->onClick.AddListener([self] {
            if (self) self->ReConnection();
        });
    }
    // The bar doubles as a 15-second limit: when it arrives, the game opens. If OpenAdsConplete is
    // reached earlier, its PauseAll stops this stretch, so the callback does not open the game a
    // second time.
    SetProgressLoading(800, 15, [self] {
        if (!self) return;
        // The pause covers the LoadAd call; OpenAdsConplete lifts it as its first step.
        engine::Time::timeScale = 0;
        if (auto* appOpen = AppOpenAdController::Instance()) appOpen->LoadAd();
        self->OpenAdsConplete();
    });
}

// Passing true lets the check itself show or hide the popup, so no failure callback is needed. The
// loading screen is not touched.
void HovantaController::RetryConnection() {
    engine::Ref<HovantaController> self(this);
    CheckConnectionGame(true, [self] {
        if (self) self->ShowBanner();
    });
}

// Undoes the state left by OpenAdsConplete, where the object ends inactive, transparent and open
// to taps. All three must be restored for the screen to cover the shell again.
void HovantaController::ShowLoadingScreen() {
    auto* loading = LoadingAnim.get();
    if (!loading) return;
    loading->SetActive(true);
    if (auto* image = loading->GetComponent<engine::Image>()) image->raycastTarget = true;
    if (auto* group = loading->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
}

void HovantaController::ShowBanner() {
    if (auto* max = MaxMediationController::Instance()) max->ShowBanner();
}

void HovantaController::HideBanner() {
    if (auto* max = MaxMediationController::Instance()) max->HideBanner();
}

void HovantaController::Status(const std::string& text) {
    if (auto* status = txtLoadingStates.get()) status->text = text;
}

// ---- toy switching and return home ----

void HovantaController::SetGameStart(const std::string& id) {
    // Set before the quota lookup below, because GetQuotaContinue without an argument works on the
    // running toy.
    nameToySelect = id;
    isGamePause = false;
    isReturningHome = false;
    countFQuota = 0;
    countIntQuota = 0;
    isQuota = false;
    // This is a copy, so OnContinueReward can change Quota_Before for the current run without
    // altering the remote record. Without a FirebaseController the previous quota stays in force.
    if (auto* remote = FirebaseController::Instance()) quotaContinue = remote->GetQuotaContinue();
}

void HovantaController::BackMenuFromToy() {
    // Raised first, so ToyCanOpenPopup refuses a continue popup while the loading canvas or the
    // interstitial is still up.
    isReturningHome = true;
    isGamePause = false;
    Show(PopUpContinueToyVideo, false);
    auto* controller = Controller::Instance();
    if (controller) controller->countHome += 1;
    if (auto* audio = AudioController::Instance()) audio->StopAndStartMusic(true);
    engine::Ref<HovantaController> self(this);
    auto goHome = [self] {
        if (!self) return;
        auto* controller = Controller::Instance();
        auto* remote = FirebaseController::Instance();
        auto* ads = AdsController::Instance();
        // With HomeCount 3 and a counter starting at 0, the returns counted 1 and 2 go straight
        // home and the third asks for an interstitial. Without a FirebaseController the threshold
        // is 0, which the count just raised already meets.
        const int homeCount = remote ? remote->configAds.HomeCount : 0;
        if (!controller || !ads || controller->countHome < homeCount) {
            self->BackMenu();
            return;
        }
        // Both callbacks go home, but only the first resets the count. After the second, the count
        // stays at or above the threshold, so the next return asks for an ad again.
        ads->ShowInterstitial(
            [self] {
                if (auto* c = Controller::Instance()) c->countHome = 0;
                if (self) self->BackMenu();
            },
            [self] {
                if (self) self->BackMenu();
            });
    };
    // goHome is handed to the loading canvas when there is one and runs directly when there isn't,
    // so a missing canvas doesn't strand the player in the toy.
    auto* loading = controller ? controller->fakeLoadingCanvas.get() : nullptr;
    if (loading)
        loading->Init(goHome);
    else
        goHome();
}

void HovantaController::BackMenu() {
    // Must be MENU before the delayed offers run, since CheckFortuneCookies does nothing under any
    // other name.
    nameToySelect = kMenu;
    // The home screen starts with no toy popup up and nothing paused, whatever the toy
    // reported on its way out.
    isReturningHome = true;
    isGamePause = false;
    Show(PopUpContinueToyVideo, false);
    for (auto* canvas : engine::FindObjectsOfType<FindCamCanvas>()) canvas->SetEnabled(true);
    engine::QualitySettings::SetQualityLevel(5, true);
    if (auto* controller = Controller::Instance()) controller->CreaScena(kMenu);
    if (auto* audio = AudioController::Instance()) {
        audio->StopAndStartSFX(false);
        // An empty effect: lets the sound service test the connection again.
        audio->PlaySfx(nullptr, false, 0, false);
    }
    StartCoroutine(DelayedOffers());
}

// Spreads the offers over a cycle of four returns. Starting from 0, the first return tries the
// fortune cookies, the second offers nothing, the third opens the random-toy popup, and the fourth
// raises BackCount to 4 and so sets it back to 0.
engine::Coroutine HovantaController::DelayedOffers() {
    co_await engine::NextFrame();
    const int before = BackCount;
    BackCount += 1;
    engine::Ref<HovantaController> self(this);
    if (before == 0)
        Invoke(
            [self] {
                // The menu test inside CheckFortuneCookies is made after the delay, so a toy
                // started in the meantime suppresses the offer.
                if (self) self->CheckFortuneCookies();
            },
            0.52, true);
    if (BackCount == 3)
        Invoke(
            [self] {
                if (!self) return;
                if (auto* popup = self->popupRamdomToy.get()) popup->Init();
            },
            0.52, true);
    if (BackCount > 3) BackCount = 0;
}

// Covers just the settings and no-ads popups; the continue and fortune popups are closed by their
// own handlers.
void HovantaController::HideAllPopUp() {
    Show(PopUpSetting, false);
    Show(PopupNoAds, false);
}

// Only picks an id and does not start the toy. The result is empty when the panel is unset or its
// list has no toys, so callers must be ready for that.
std::string HovantaController::GetRandomGameAndToy() {
    std::vector<std::string> ids;
    if (auto* panel = toyPanel.get())
        for (const ToyData& toy : panel->toyDatas) ids.push_back(toy.id);
    if (ids.empty()) {
        Debug::LogWarning("RandomGame: no toy in the list");
        return {};
    }
    std::string id = ids[engine::Random::Index(static_cast<int>(ids.size()))];
    Debug::Log("RandomGame: " + id);
    return id;
}

// Both tests matter: on the way home nameToySelect still holds the toy's id until BackMenu changes
// it, and isReturningHome covers that gap.
bool HovantaController::ToyCanOpenPopup() const {
    return !isReturningHome && nameToySelect != kMenu;
}

// A shorter BackMenuFromToy, without the loading canvas or the interstitial. The return still
// counts towards HomeCount, so it can bring the next ad closer.
void HovantaController::CloseMissingToy() {
    isReturningHome = true;
    isGamePause = false;
    Show(PopUpContinueToyVideo, false);
    if (auto* controller = Controller::Instance()) controller->countHome += 1;
    if (auto* audio = AudioController::Instance()) audio->StopAndStartMusic(true);
    BackMenu();
}

// ---- tabs ----

void HovantaController::OnClickSelectPanel(std::string namePanel) {
    // Makes the tab name case-insensitive, so "Game" and "GAME" select the same tab. A name that
    // is neither GAME nor FAVOURITE hides both panels and leaves both buttons in their normal
    // look.
    namePanel = Upper(namePanel);
    Show(panelGame, namePanel == "GAME");
    Show(panelFavourite, namePanel == "FAVOURITE");
    if (namePanel == "GAME")
        if (auto* panel = toyPanel.get()) panel->SetContentScroll();
    auto* favourites = toyFavouritePanel.get();
    if (namePanel == "FAVOURITE") {
        isFavourite = true;
        if (favourites) {
            favourites->Init(false);
            favourites->SetContentScroll();
        }
    } else {
        isFavourite = false;
        if (favourites) favourites->Init(true);
    }
    auto look = [](engine::Image* button, const std::shared_ptr<engine::Sprite>& sprite, float scale) {
        if (!button) return;
        button->sprite = sprite;
        // Scales the button's first two children and leaves the button itself at its size; a
        // missing child is skipped.
        for (int i = 0; i < 2; ++i)
            if (auto* child = button->transform()->GetChild(i)) engine::Tween::Scale(child, scale, 0.2f);
    };
    // Both buttons go back to normal before the chosen one is enlarged, so the previous tab need
    // not be remembered.
    look(btnGame.get(), spriteNormalMenu, 1);
    look(btnFavourite.get(), spriteNormalMenu, 1);
    if (namePanel == "GAME") look(btnGame.get(), spriteSelectMenu, 1.3f);
    if (namePanel == "FAVOURITE") look(btnFavourite.get(), spriteSelectMenu, 1.3f);
}

void HovantaController::OnShowPanelFavourite() {
    FirebaseController::FASetEvent("open_favourite", {{"source", ""}});
}

// The name must match exactly, including case. An unknown code gets the first icon, and an empty
// list gives null.
std::shared_ptr<engine::Sprite> HovantaController::GetSprite(const std::string& code) const {
    for (auto& sprite : iconToys)
        if (sprite && sprite->name == code) return sprite;
    return iconToys.empty() ? nullptr : iconToys.front();
}

// ---- item-unlock memory ----

void HovantaController::SetItemSkinReward(int idToy, const std::string& modeCount) {
    // The key uses the toy running now, so this must be called before BackMenu puts MENU in
    // nameToySelect.
    const std::string key = ItemKey(nameToySelect, modeCount, idToy);
    PlayerPrefs::SetInt(key, 1);
    Debug::Logf("Set ", "\n", " Name: ", nameToySelect, modeCount, " Id: ", idToy,
                " Value: ", PlayerPrefs::GetInt(key));
}

bool HovantaController::GetItemSkinReward(int idToy, const std::string& modeCount) {
    auto* remote = FirebaseController::Instance();
    // With the remote switch off, or without a FirebaseController, items read as locked even if an
    // unlock is stored.
    if (!remote || !remote->configAds.isResetSkinModelNewDay) return false;
    const int value = PlayerPrefs::GetInt(ItemKey(nameToySelect, modeCount, idToy), 0);
    Debug::Logf("Get ", "\n", " Name: ", nameToySelect, modeCount, " Id: ", idToy, " Value: ", value);
    return value == 1;
}

void HovantaController::ResetItemSkinReward() {
    Debug::Log("Reset Item Skin");
    // The catalogue set on this controller comes first; the remote toy list is used only when it
    // is empty.
    std::vector<std::string> ids = catalogueIds;
    if (ids.empty())
        if (auto* remote = FirebaseController::Instance())
            for (const ToyData& toy : remote->toyDatas) ids.push_back(toy.id);
    // Only keys that exist: a missing key already reads as locked, so a large remote
    // catalogue never grows the preferences.
    for (const auto& id : ids)
        for (int i = 0; i < kResetItemCount; ++i)
            if (const std::string key = ItemKey(id, "", i); PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
    if (auto* data = DataController::Instance()) data->SetNewDayReward();
}

// ---- continue popup ----

void HovantaController::CheckContinuePopupBuyTime(float timeR) {
    if (isQuota) return;
    countFQuota += timeR;
    // The cast drops the fraction, so with a quota of 60 a total of 59.9 is not enough and 60.0
    // is. A quota of 0 is met by the first call.
    if (static_cast<int>(countFQuota) >= quotaContinue.Quota_Before) {
        isQuota = true;
        ShowPopupContinue();
    }
}

// The counting variant has no isQuota latch: with a quota of 5, the fifth call requests the popup,
// and so does each later call until the count is reset.
void HovantaController::CheckContinuePopupBuyCount() {
    countIntQuota += 1;
    if (countIntQuota >= quotaContinue.Quota_Before) ShowPopupContinue();
}

void HovantaController::ShowPopupContinue() {
    if (!ToyCanOpenPopup()) return;
    Show(PopUpContinueToyVideo, true);
    isGamePause = true;
    // Captured by value below, so the video is reported under the toy that raised the popup even
    // if nameToySelect changes later.
    const std::string adsName = "continue" + nameToySelect;
    FirebaseController::FASetEvent("ads_showed", {{"source", adsName}});
    auto* watch = btnContinue.get();
    if (!watch) return;
    // The popup can open many times in a session; without this, one press would request a video
    // for each earlier showing too.
    watch->onClick.RemoveAllListeners();
    engine::Ref<HovantaController> self(this);
    watch->onClick.AddListener([self, adsName] {
        auto* ads = AdsController::Instance();
        if (!self || !ads) return;
        ads->ShowVideoReward(
            adsName,
            [self] {
                if (self) self->OnContinueReward();
            },
            nullptr, "ads_viewed");
    });
}

// Starts a new round with the second quota. With Quota_Before 60 and Quota_After 120, the first
// popup comes at 60 and later ones after a further 120 each, until SetGameStart loads the record
// again.
void HovantaController::OnContinueReward() {
    Show(PopUpContinueToyVideo, false);
    quotaContinue.Quota_Before = quotaContinue.Quota_After;
    isGamePause = false;
    countFQuota = 0;
    countIntQuota = 0;
    isQuota = false;
}

// ---- fortune cookies ----

void HovantaController::CheckFortuneCookies() {
    // The callers reach this after a fade or a delay, so the player may already be in a toy.
    if (nameToySelect != kMenu) return;
    auto* remote = FirebaseController::Instance();
    auto* data = DataController::Instance();
    if (!remote || !data || !remote->configAds.fortuneCookiesOn) return;
    if (!data->IsNewDay(data->gameData.fortuneCookiesDayReward)) return;
    const double now = ToolHelper::ConvertToUnixTimeNow();
    // The wait runs from the last close or reward. With an interval of 300 and a stamp of 1000, a
    // check at 1299 is refused and one at 1300 passes.
    if (now - data->gameData.fortuneCookiesTimeStap < remote->configAds.TimeCheckforNextFortune) return;
    Show(iconVdCookies, true);
    Show(PopUpFortuneCookies, true);
    FirebaseController::FASetEvent("ads_showed", {{"source", "FortuneCookies"}});
}

// Closing without a video restarts the waiting interval but does not call SetNewDayRewardFortune,
// so the offer can return once the interval has passed.
void HovantaController::OnClickCloseFortuneCookies() {
    Show(PopUpFortuneCookies, false);
    if (auto* data = DataController::Instance())
        data->gameData.fortuneCookiesTimeStap = ToolHelper::ConvertToUnixTimeNow();
}

void HovantaController::OnClickShowVideoFortuneCookies() {
    auto* ads = AdsController::Instance();
    if (!ads) return;
    ads->ShowVideoReward(
        "FortuneCookies",
        [self = engine::Ref<HovantaController>(this)] {
            if (self) self->RewardFortuneCookies();
        },
        nullptr, "ads_viewed");
}

// The popups are switched and the reward is recorded before the message list is checked. With an
// empty list the text field therefore keeps its earlier content.
void HovantaController::RewardFortuneCookies() {
    if (PopUpFortuneCookies) PopUpFortuneCookies->SetActive(false);
    auto* data = DataController::Instance();
    if (data) data->gameData.fortuneCookiesTimeStap = ToolHelper::ConvertToUnixTimeNow();
    if (PopUpCrackEnjoy) PopUpCrackEnjoy->SetActive(true);
    if (data) data->SetNewDayRewardFortune();
    auto* firebase = FirebaseController::Instance();
    if (!firebase || firebase->fortuneCookiesDatas.empty()) {
        engine::Debug::LogError("No fortune cookie messages");
        return;
    }
    const auto& messages = firebase->fortuneCookiesDatas;
    const auto& drawn = messages[engine::Random::Index(static_cast<int>(messages.size()))];
    if (txtContentFortuneCookies) txtContentFortuneCookies->text = drawn.message;
}

// ---- settings popup ----

void HovantaController::OnBtnSettingClick() {
    FirebaseController::FASetEvent("open_settings", {{"source", ""}});
    Show(PopUpSetting, true);
}

void HovantaController::OnBtnRateUsClick() {
    // The market scheme is handled by the store app on Android, which opens the page of the given
    // application id.
    engine::sdk::Application::OpenURL("market://details?id=" + engine::Settings::GetString("app.applicationId"));
}

void HovantaController::OnBtnQuitCLick() {
    FirebaseController::FASetEvent("quit", {{"source", ""}});
    engine::sdk::Application::Quit();
}

void HovantaController::OnBtnPrivacyClick() {
    engine::sdk::Application::OpenURL(engine::Settings::GetString("app.privacyUrl"));
}

}  // namespace game
