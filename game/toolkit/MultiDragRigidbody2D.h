#pragma once
// The flower toy's dragger: layerMask is one layer index, and no new grabs start
// while the game is paused.
#include "game/toolkit/MultiDragRigidbody2DBase.h"

namespace game {

class MultiDragRigidbody2D : public MultiDragRigidbody2DBase {
protected:
    int PickMask() const override { return 1 << (layerMask & 31); }
    bool GrabsWhilePaused() const override { return false; }
};

}  // namespace game
