#pragma once
// Lays out a toy's relax gauge on a rectangle: the slider with its fill, the level face
// at the left (with its five level pictures) and the heart at the right, hidden.
#include "engine/ui/RectTransform.h"

namespace game {

class CanvasProcessRelax;

void BuildRelaxGaugeUi(CanvasProcessRelax* relax, engine::RectTransform* gauge, float faceSize = 100);

}  // namespace game
