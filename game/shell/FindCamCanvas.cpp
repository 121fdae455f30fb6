/*
 * Points the canvas at the camera found in the scene, each frame, so a replaced camera is picked
 * up.
 */
#include "game/shell/FindCamCanvas.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace game {

void FindCamCanvas::Update() {
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>())
        canvas->worldCamera = engine::FindObjectOfType<engine::Camera>();
}

}  // namespace game
