#pragma once
// Prepares the AdMob SDK when the app starts: its events on the main thread, the test
// devices and a first initialisation whose completion is ignored. It must start before
// the consent step's first answer arrives.
#include <string>
#include <vector>

#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class GoogleAdmobController : public RegisteredSingleton<GoogleAdmobController> {
public:
    // "SIMULATOR" and the developer's test device (a setting).
    static std::vector<std::string> TestDeviceIds();

    void Start() override;
};

}  // namespace game
