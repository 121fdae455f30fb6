#pragma once
// One switch for all simulated SDKs: settings in, defaults back.
#include <string>

namespace engine::sdk {

struct SimulatorSettings;

class Simulators {
  public:
    // Every simulator, the SDK queue, the journal and the secret list back to defaults (tests).
    static void ResetAll();
    // Resets, then puts the given settings in force.
    static void Apply(const SimulatorSettings& settings);
    // Reads the settings file and applies it; on a missing or bad file logs a
    // warning and keeps the defaults, which make the game run. Unknown keys are logged.
    static bool LoadAndApply(const std::string& path);
};

}  // namespace engine::sdk
