/*
 * Copies the world positions of two transforms into a line's first two points, skipping frames
 * where a reference is null.
 */
#include "game/toys/BongChun/PufferBall.h"

namespace game {

void PufferBall::Update() {
    engine::LineRenderer* line = linea.get();
    if (!line || !startPoint || !endPoint) return;
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, startPoint->position());
    line->SetPosition(1, endPoint->position());
}

}  // namespace game
