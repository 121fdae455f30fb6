#pragma once
// On the card's collider: while the pointer is over the card and the finger moves, a
// scratching sound (only when its channel is idle) and a relax tick every such frame.
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class ScratchT;

class CardScratchAudio : public engine::Component {
public:
    engine::Ref<ScratchT> scratch;
    bool isMove = false;

    void OnMouseEnter() override;
    void OnMouseExit() override;
    void Update() override;
};

}  // namespace game
