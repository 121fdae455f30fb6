#include "game/shell/VibrationController.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace game {

using engine::Debug;
using engine::PlayerPrefs;

void VibrationController::Start() {
    if (PlayerPrefs::GetInt(kDefaultWrittenKey) == 0) {
        PlayerPrefs::SetInt(kVibrationKey, 1);
        PlayerPrefs::SetInt(kDefaultWrittenKey, 1);
        Debug::Log("Set vibra");
        Debug::Log("If");
    }
}

void VibrationController::Vibrate() {
    const bool on = PlayerPrefs::GetInt(kVibrationKey, 0) != 0;
    Debug::Logf("Vibra value: ", on);
    if (!on) return;
    if (engine::Haptics* device = vibrationManager ? vibrationManager : engine::Haptics::Current())
        device->Trigger(engine::HapticKind::Warning);
    Debug::Log("VibraCall");
}

}  // namespace game
