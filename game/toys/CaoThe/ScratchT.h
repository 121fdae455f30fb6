#pragma once
// The scratch card's strokes: each press of the primary pointer copies the stroke
// template under this object, and the held pointer appends a point wherever it moves.
// A lift shows the next button; the next button wipes every stroke.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/LineRenderer.h"

namespace game {

class ScratchT : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> mask;  // stroke template with a line renderer
    engine::Ref<engine::LineRenderer> currentLineRenderer;
    engine::Vector2 lastPos{0, 0};
    std::vector<engine::Ref<engine::GameObject>> masks;
    engine::Ref<engine::GameObject> buttonNext;
    std::vector<std::shared_ptr<engine::AudioClip>> sound;

    void Update() override;
    // Bound to the next button.
    void NextScratch();

private:
    engine::Vector3 PointerWorld() const;
    void StartStroke();

    int nextClickFrame_ = -1;  // the frame the next button was clicked in
};

}  // namespace game
