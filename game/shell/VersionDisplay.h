#pragma once
// Shows "v" + the application version in the text of its object.
#include "engine/Component.h"

namespace game {

class VersionDisplay : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
