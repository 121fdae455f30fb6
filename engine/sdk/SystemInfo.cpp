/*
 * Answers the device identifier query by forwarding it to ApplicationSimulator.
 */
#include "engine/sdk/SystemInfo.h"

#include "engine/sdk/ApplicationSimulator.h"

namespace engine::sdk {

std::string SystemInfo::DeviceUniqueIdentifier() {
    return ApplicationSimulator::DeviceId();
}

}  // namespace engine::sdk
