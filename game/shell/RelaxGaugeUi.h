#pragma once
// Lays out a toy's relax gauge on a rectangle: the slider with its fill, the level face
// at the left (with its five level pictures) and the heart at the right, hidden.
#include "engine/ui/RectTransform.h"

namespace game {

class CanvasProcessRelax;

// Where the toys put the gauge: centred at this anchored y from the top edge of a
// 1080 x 1920 canvas, clear of the shell's back button in the top-left corner.
inline constexpr float kRelaxGaugeTop = -260;

void BuildRelaxGaugeUi(CanvasProcessRelax* relax, engine::RectTransform* gauge, float faceSize = 100);

}  // namespace game
