#include "game/shell/HovantaController.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/toolkit/DataController.h"

namespace game {

void HovantaController::ResetItemSkinReward() {
    engine::Debug::Log("Reset Item Skin");
    for (const auto& id : catalogueIds)
        for (int i = 0; i < kResetItemCount; ++i) engine::PlayerPrefs::SetInt(id + std::to_string(i), 0);
    if (auto* data = DataController::Instance()) data->SetNewDayReward();
}

}  // namespace game
