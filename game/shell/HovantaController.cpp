#include "game/shell/HovantaController.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"                   // used by the ads layer
#include "engine/tween/Tween.h"            // used by the ads layer
#include "game/ads/AppOpenAdController.h"  // used by the ads layer
#include "game/toolkit/DataController.h"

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

}  // namespace game
