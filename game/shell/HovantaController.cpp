#include "game/shell/HovantaController.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/sdk/Application.h"
#include "game/shell/FirebaseController.h"
#include "game/toolkit/DataController.h"

namespace game {

void HovantaController::ResetItemSkinReward() {
    engine::Debug::Log("Reset Item Skin");
    for (const auto& id : catalogueIds)
        for (int i = 0; i < kResetItemCount; ++i) engine::PlayerPrefs::SetInt(id + std::to_string(i), 0);
    if (auto* data = DataController::Instance()) data->SetNewDayReward();
}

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

}  // namespace game
