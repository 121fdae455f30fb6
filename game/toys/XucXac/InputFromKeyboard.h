#pragma once
// Raises its event when its key goes down.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/input/KeyCode.h"

namespace game {

class InputFromKeyboard : public engine::Component {
public:
    engine::KeyCode tasto = engine::KeyCode::None;
    engine::Event<> callback;

    void Update() override;
};

}  // namespace game
