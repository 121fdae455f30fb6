/*
 * Turns button and slider choices into Drawable's class-wide pen colour and width, which the next
 * stroke reads. Choosing a crayon shows the transparency slider and the eraser hides it; both end
 * in Enlarge, which marks the chosen button. Transparency outlives a change of crayon, as each
 * crayon colour is built from it.
 */
#include "game/toys/Crayon/DrawingSettings.h"

#include "engine/Transform.h"
#include "game/toys/Crayon/Drawable.h"

namespace game {

using namespace engine;

void DrawingSettings::OnEnable() {
    Drawable::Pen_Width = 3;
    SetMarkerRed();
}

void DrawingSettings::SetMarkerRed() {
    SetCrayon({1, 0, 0, Transparency}, redPaint);
}

void DrawingSettings::SetMarkerGreen() {
    SetCrayon({0, 1, 0, Transparency}, greenPaint);
}

void DrawingSettings::SetMarkerBlue() {
    SetCrayon({0, 0, 1, Transparency}, bluePaint);
}

void DrawingSettings::SetCrayon(const Color& colour, const Ref<RectTransform>& button) {
    if (transparencySlider) transparencySlider->SetActive(true);
    Drawable::Pen_Colour = colour;
    if (Drawable::drawable) Drawable::drawable->SetPenBrush();
    Enlarge(button);
}

void DrawingSettings::SetEraser() {
    if (transparencySlider) transparencySlider->SetActive(false);
    // Alpha 0 is what erases: the stroke overwrites texels with a clear colour instead of blending
    // white over them.
    Drawable::Pen_Colour = {255, 255, 255, 0};
    Enlarge(eraserPaint);
}

void DrawingSettings::PartialSetEraser() {
    Drawable::Pen_Colour = {255, 255, 255, 0.5f};
}

void DrawingSettings::SetMarkerColour(const Color& colour) {
    Drawable::Pen_Colour = colour;
}

void DrawingSettings::SetMarkerWidth(int width) {
    Drawable::Pen_Width = width;
}

void DrawingSettings::SetMarkerWidth(float width) {
    SetMarkerWidth(static_cast<int>(width));
}

void DrawingSettings::SetTransparency(float amount) {
    // Kept for the next crayon as well as applied to the current pen: after 0.4, choosing blue
    // gives (0, 0, 1, 0.4).
    Transparency = amount;
    Drawable::Pen_Colour.a = amount;
}

void DrawingSettings::Enlarge(const Ref<RectTransform>& chosen) {
    for (const Ref<RectTransform>* button : {&redPaint, &greenPaint, &bluePaint, &eraserPaint})
        if (*button) (*button)->transform()->localScale =button->get() == chosen.get() ? Vector3(scalePaint, scalePaint, 1) : Vector3(1, 1, 1);
}

}  // namespace game
