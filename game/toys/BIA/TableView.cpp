/*
 * Saves the main camera's orthographic size on enable and restores it on disable, to the same
 * camera, if it still exists.
 */
#include "game/toys/BIA/TableView.h"

namespace game {

void TableView::OnEnable() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    camera_ = cam;
    savedSize_ = cam->orthographicSize;
    cam->orthographicSize = orthographicSize;
}

void TableView::OnDisable() {
    if (engine::Camera* cam = camera_.get()) cam->orthographicSize = savedSize_;
    camera_ = {};
}

}  // namespace game
