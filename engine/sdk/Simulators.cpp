#include "engine/sdk/Simulators.h"

#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/sdk/AttributionSimulator.h"
#include "engine/sdk/ConsentSimulator.h"
#include "engine/sdk/FirebaseSimulator.h"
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
    ConsentSimulator::Reset();
    AdMobSimulator::Reset();
    FirebaseSimulator::Reset();
    AttributionSimulator::Reset();
    AndroidSimulator::Reset();
    ApplicationSimulator::Reset();
}

}  // namespace engine::sdk
