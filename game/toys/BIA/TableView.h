#pragma once
// Widens the main camera's view while the table is up, so a pull from the cue ball can
// reach the full force (8.33 world units) on the screen, and the table sits clear of the
// shell's back button. The camera gets its own size back when the toy goes.
#include "engine/Camera.h"
#include "engine/Component.h"

namespace game {

class TableView : public engine::Component {
public:
    float orthographicSize = 6;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Camera> camera_;
    float savedSize_ = 0;
};

}  // namespace game
