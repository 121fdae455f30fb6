#include "engine/sdk/Simulators.h"

#include "engine/sdk/MaxSimulator.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

void Simulators::ResetAll() {
    SdkQueue::Instance().Reset();
    SdkJournal::Instance().Clear();
    SdkSecrets::Clear();
    MaxSimulator::Reset();
}

}  // namespace engine::sdk
