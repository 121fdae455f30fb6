#pragma once
// The head-down zone of the press: isCompress while a "Wall" collider (the head)
// is inside it. Items can't be changed meanwhile.
#include "engine/Component.h"

namespace engine {
class Collider;
}

namespace game {

class PauseCompressor : public engine::Component {
public:
    bool isCompress = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace game
