/*
 * Registers through the untyped base, so one component serves each registrable component on its
 * object, whatever its class.
 */
#include "game/toolkit/RegisteredSingletonInit.h"

#include "engine/GameObject.h"
#include "game/toolkit/RegisteredSingletonBase.h"

namespace game {

void RegisteredSingletonInit::Awake() {
    for (auto* singleton : gameObject()->GetComponents<RegisteredSingletonBase>()) singleton->RegisterInstance();
}

}  // namespace game
