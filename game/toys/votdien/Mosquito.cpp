/*
 * Start fixes the flight direction, then MovePos chains itself, as each hop's tween calls it again
 * on completion until a wall trigger destroys the mosquito.
 */
#include "game/toys/votdien/Mosquito.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Tween.h"

namespace game {

void Mosquito::Start() {
    if (isMoveRight) {
        if (sprite) {
            engine::Vector3 s = sprite->transform()->localScale;
            s.x = -s.x;
            sprite->transform()->localScale = s;
        }
        // With 0 and 1, MovePos draws dx between 0 and -1, to the left; negated, between 0 and 1.
        minX = -minX;
        maxX = -maxX;
    }
    MovePos();
}

void Mosquito::MovePos() {
    const float dx = engine::Random::Range(-minX, -maxX);
    const float dy = engine::Random::Range(minY, maxY);
    posMove = transform()->position() + engine::Vector3{dx, dy, 0};
    engine::Tween::Move(transform(), posMove, timeMove)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<Mosquito>(this)] {
            // The tween holds a Ref, tested here, so that no hop starts on a mosquito that is
            // gone.
            if (self) self->MovePos();
        });
}

void Mosquito::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(kWallTag)) engine::Destroy(gameObject());
}

}  // namespace game
