#pragma once
// The candy carving's trace: entering a cell starts a new line at the finger, moving
// frames append to it, and each frame the bit under the finger is carved away.
// Leaving the cell (a lifted finger leaves it too) ends the trace.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"

namespace game {

class TachKeoController : public engine::Component {
public:
    static constexpr float kTraceDistance = 100;

    engine::Ref<engine::Camera> cam;
    engine::Vector3 posLine{0, 0, 0};
    engine::Ref<engine::GameObject> lineObj;  // line template
    engine::Ref<engine::LineRenderer> line;   // the line being drawn
    bool isMove = false;
    bool isPaint = false;
    int layerMask = 0;  // the bits' layers

    // The pointer entered a cell.
    void OnSetPos();
    // The pointer left a cell.
    void OnReset();
    void Update() override;

private:
    engine::Vector3 PointerWorld() const;
    void Carve();
};

}  // namespace game
