/*
 * Puts the simulated SDKs into a known state, from a settings struct or a settings file. Loading
 * goes through Apply and Apply goes through ResetAll, so a new configuration starts from reset
 * simulators and not on top of the previous one.
 */
#include "engine/sdk/Simulators.h"

#include <vector>

#include "engine/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"
#include "engine/sdk/SimulatorSettings.h"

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

void Simulators::Apply(const SimulatorSettings& settings) {
    ResetAll();
    MaxSimulator::Configure(settings.mediation, settings.seed);
    ConsentSimulator::Configure(settings.consent);
    // The offset gives this simulator another seed than mediation: a settings seed of 7 is used as
    // 7 there and as 8 here.
    AdMobSimulator::Configure(settings.admob, settings.seed + 1);
    FirebaseSimulator::Configure(settings.firebase);
    AttributionSimulator::Configure(settings.attribution);
    AndroidSimulator::Configure(settings.android);
    ApplicationSimulator::Configure(settings.application);
}

bool Simulators::LoadAndApply(const std::string& path) {
    SimulatorSettings settings;
    std::string error;
    std::vector<std::string> warnings;
    if (!SimulatorSettings::LoadFile(path, settings, error, &warnings)) {
        Debug::LogWarning("Simulator settings not used: " + error);
        // A fresh struct, so that nothing a failed load left in settings is used.
        Apply(SimulatorSettings{});
        return false;
    }
    for (auto& w : warnings) Debug::LogWarning(w);
    Apply(settings);
    return true;
}

}  // namespace engine::sdk
