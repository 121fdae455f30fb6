#pragma once
// Device information: the unique identifier is stable across runs (stored in
// the data folder given to ApplicationSimulator::SetDataFolder).
#include <string>

namespace engine::sdk {

class SystemInfo {
  public:
    static std::string DeviceUniqueIdentifier();
};

}  // namespace engine::sdk
