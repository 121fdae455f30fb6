#pragma once
// One memory tile, lying flat: face up at rotation (0, 0, 0), face down at (0, 0, 180);
// its child 2 shows the picture. A tap turns it up and hops it; the controller hears its
// pair id when it lands.
#include <memory>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/audio/AudioClip.h"

namespace game {

class TileMatch : public engine::Component {
public:
    static constexpr float kHopY = 2;
    static constexpr float kHopSeconds = 0.2f;
    static constexpr float kTurnBackSeconds = 0.5f;
    static constexpr int kPictureChild = 2;

    int id = 0;
    bool isSusses = false;
    bool isWaiting = false;
    float lerpDuration = 0.4f;
    bool rotating = false;
    std::shared_ptr<engine::AudioClip> audioSelect;

    void OnMouseDown() override;
    void Rotate90(int Corner, float delay);
    void StartMove(bool isGet, bool isNewGame);
    void RotateNewGame();
    void RotateOver();

private:
    engine::Coroutine Hop(bool isGet, bool isNewGame);
    engine::Coroutine TurnBack();
};

}  // namespace game
