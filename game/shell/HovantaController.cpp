#include "game/shell/HovantaController.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"                   // used by the ads layer
#include "engine/tween/Tween.h"            // used by the ads layer
#include "game/ads/AppOpenAdController.h"  // used by the ads layer
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/sdk/Application.h"
#include "game/shell/AdsController.h"
#include "game/shell/FirebaseController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/ToolHelper.h"

namespace game {

void HovantaController::ResetItemSkinReward() {
    engine::Debug::Log("Reset Item Skin");
    for (const auto& id : catalogueIds)
        for (int i = 0; i < kResetItemCount; ++i) engine::PlayerPrefs::SetInt(id + std::to_string(i), 0);
    if (auto* data = DataController::Instance()) data->SetNewDayReward();
}

void HovantaController::SetProgressLoading(float value, float timeDue,           // used by the ads layer
                                           std::function<void()> callSuccess) {  // used by the ads layer
    auto* bar = loadingProgress.get();                                           // used by the ads layer
    if (!bar) return;                                                            // used by the ads layer
    engine::Tween::SizeDelta(bar, {value, 45.2f}, timeDue)                       // used by the ads layer
        .OnComplete([callSuccess] {                                              // used by the ads layer
            if (callSuccess) callSuccess();                                      // used by the ads layer
        });                                                                      // used by the ads layer
}  // used by the ads layer

void HovantaController::OpenAdsConplete() {                                            // used by the ads layer
    engine::Time::timeScale = 1;                                                       // used by the ads layer
    engine::Tween::PauseAll();                                                         // used by the ads layer
    engine::Debug::Log("Open Game Call");                                              // used by the ads layer
    isFirstOpen = true;                                                                // used by the ads layer
    if (auto* appOpen = AppOpenAdController::Instance()) appOpen->isFirstOpen = true;  // used by the ads layer
}  // used by the ads layer
// used by the shell services: the plain test, without the popup the home screen adds.
void HovantaController::CheckConnectionGame(bool, std::function<void()> ssCall, std::function<void()> errorCall) {
    isConnected = engine::sdk::Application::InternetReachability() != engine::sdk::NetworkReachability::NotReachable;
    engine::Debug::Log(isConnected ? "Co Internet" : "Khong Internet");
    auto& call = isConnected ? ssCall : errorCall;
    if (call) call();
}

// used by the shell services: the settings popup and its buttons.
void HovantaController::OnBtnSettingClick() {
    FirebaseController::FASetEvent("open_settings", {{"source", ""}});
    if (PopUpSetting) PopUpSetting->SetActive(true);
}

void HovantaController::OnBtnRateUsClick() {
    const std::string id = engine::Settings::GetString("app.applicationId", engine::sdk::Application::Identifier());
    engine::sdk::Application::OpenURL("market://details?id=" + id);
}

void HovantaController::OnBtnQuitCLick() {
    FirebaseController::FASetEvent("quit", {{"source", ""}});
    engine::sdk::Application::Quit();
}

void HovantaController::OnBtnPrivacyClick() {
    const std::string url = engine::Settings::GetString("app.privacyUrl");
    if (url.empty()) {
        engine::Debug::LogWarning("No privacy page address in the settings");
        return;
    }
    engine::sdk::Application::OpenURL(url);
}

// used by the shell services: the daily fortune cookie.
void HovantaController::CheckFortuneCookies() {
    if (nameToySelect != "MENU") return;
    auto* firebase = FirebaseController::Instance();
    if (!firebase || !firebase->configAds.fortuneCookiesOn) return;
    auto* data = DataController::Instance();
    if (!data || !data->IsNewDay(data->gameData.fortuneCookiesDayReward)) return;
    if (ToolHelper::ConvertToUnixTimeNow() - data->gameData.fortuneCookiesTimeStap <
        firebase->configAds.TimeCheckforNextFortune)
        return;
    if (iconVdCookies) iconVdCookies->SetActive(true);
    if (PopUpFortuneCookies) PopUpFortuneCookies->SetActive(true);
    FirebaseController::FASetEvent("ads_showed", {{"source", "FortuneCookies"}});
}

void HovantaController::OnClickCloseFortuneCookies() {
    if (PopUpFortuneCookies) PopUpFortuneCookies->SetActive(false);
    // Saved with the next save.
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

}  // namespace game
