#pragma once
// The 2D spring dragger with a layer mask; grabs go on while the game is paused.
#include "game/toolkit/MultiDragRigidbody2DBase.h"

namespace game {

class MultiDragRigidbody2DNuovo : public MultiDragRigidbody2DBase {
protected:
    int PickMask() const override { return layerMask; }
    bool GrabsWhilePaused() const override { return true; }
};

}  // namespace game
