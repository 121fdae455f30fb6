#pragma once
// Lays out a toy's relax gauge on a rectangle: the slider with its fill, the level face
// at the left (with its five level pictures) and the heart at the right, hidden.
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CanvasProcessRelax;

// Where the toys put the gauge: centred at this anchored y from the top edge of a
// 1080 x 1920 canvas, clear of the shell's back button in the top-left corner.
inline constexpr float kRelaxGaugeTop = -260;

void BuildRelaxGaugeUi(CanvasProcessRelax* relax, engine::RectTransform* gauge, float faceSize = 100);

// The gauge as an object of its own on the toy's canvas ("CanvasProcessRelax", `size` at
// `pos` from `anchor`), registered when the toy object is made, with its interface.
CanvasProcessRelax* BuildRelaxGauge(engine::Component* canvas, engine::Vector2 anchor, engine::Vector2 pos,
                                    engine::Vector2 size = {700, 60}, float faceSize = 100);

}  // namespace game
