/*
 * Drops the vertices passed in, so the graphic adds no geometry.
 */
#include "game/toys/Caro/NonDrawingImage.h"

namespace game {

void NonDrawingImage::OnPopulateMesh(std::vector<engine::Vector3>& vertices) const {
    vertices.clear();
}

}  // namespace game
