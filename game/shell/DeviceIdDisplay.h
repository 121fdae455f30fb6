#pragma once
// A debug text: the device's unique identifier, each time its object is enabled.
#include "engine/Component.h"

namespace game {

class DeviceIdDisplay : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace game
