#pragma once
// Collision switches between physics layers that hold only while their owner lives: the
// layer matrix is shared by every toy, so a toy's switches are put back as they were when
// the toy goes. A toy opened before the last one went keeps its own switches.
#include "engine/Component.h"

namespace game {

class LayerCollisions : public engine::Component {
public:
    // Physics2D / Physics IgnoreLayerCollision for as long as this component lives.
    void Ignore2D(int layer1, int layer2, bool ignore = true);
    void Ignore3D(int layer1, int layer2, bool ignore = true);

    void OnDestroy() override;

private:
    void Switch(bool is3D, int layer1, int layer2, bool ignore);
};

}  // namespace game
