#pragma once
// The crayon toy's choices: red, green or blue crayon with the slider's transparency, or
// the eraser; the chosen button shows enlarged.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace game {

class DrawingSettings : public engine::Component {
public:
    static inline bool isCursorOverUI = false;  // not read
    float Transparency = 1;
    float scalePaint = 1.2f;
    engine::Ref<engine::RectTransform> redPaint;
    engine::Ref<engine::RectTransform> greenPaint;
    engine::Ref<engine::RectTransform> bluePaint;
    engine::Ref<engine::RectTransform> eraserPaint;
    engine::Ref<engine::GameObject> transparencySlider;

    void OnEnable() override;

    void SetMarkerRed();
    void SetMarkerGreen();
    void SetMarkerBlue();
    void SetEraser();
    void PartialSetEraser();
    void SetMarkerColour(const engine::Color& colour);
    void SetMarkerWidth(int width);
    void SetMarkerWidth(float width);
    void SetTransparency(float amount);

private:
    void SetCrayon(const engine::Color& colour, const engine::Ref<engine::RectTransform>& button);
    void Enlarge(const engine::Ref<engine::RectTransform>& chosen);
};

}  // namespace game
