/*
 * Hands creation of the executor to AdMobSimulator and keeps nothing itself.
 */
#include "engine/sdk/MobileAdsEventExecutor.h"

#include "engine/sdk/AdMobSimulator.h"

namespace engine::sdk {

void MobileAdsEventExecutor::Initialize() {
    AdMobSimulator::CreateExecutor();
}

}  // namespace engine::sdk
