#include "game/shell/HovantaController.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/sdk/Application.h"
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

}  // namespace game
