#pragma once
// The goal: anything entering its trigger plays the victory sound, builds a new
// maze and counts one solve toward the continue offer.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "game/toys/Mecung/MazeMap.h"

namespace game {

class MazeCollider : public engine::Component {
public:
    engine::Ref<MazeMap> labirinto;
    std::shared_ptr<engine::AudioClip> suonoVittoria;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
