/*
 * Binds a pending tap to the component that owns it and to its screen position, with its age
 * starting at zero.
 */
#include "game/toolkit/IstanzaTap.h"

#include "game/toolkit/TouchableV2.h"

namespace game {

IstanzaTap::IstanzaTap(TouchableV2* scriptManager_, const engine::Vector2& posizione)
    : scriptManager(scriptManager_), posizioneScreen(posizione) {}

}  // namespace game
