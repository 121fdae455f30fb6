/*
 * Builds the gauge's widgets and stores pointers to them in the CanvasProcessRelax component,
 * which must exist before the layout runs. BuildRelaxGauge makes the object with its components
 * and then passes it to BuildRelaxGaugeUi, which can also be called alone on a rectangle that
 * already has the component.
 */
#include "game/shell/RelaxGaugeUi.h"

#include "engine/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Slider.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"

namespace game {

void BuildRelaxGaugeUi(CanvasProcessRelax* relax, engine::RectTransform* gauge, float faceSize) {
    ui::AddImage(gauge, "rounded_gray", false);
    auto* slider = gauge->gameObject()->AddComponent<engine::Slider>();
    slider->interactable = false;
    auto* fill = engine::RectTransform::Create("Fill", gauge);
    fill->Stretch();
    ui::AddImage(fill, "rounded_pink", false);
    slider->fillRect = fill;
    slider->SetMaxValue(100);
    relax->slider = slider;

    // With faceSize 100 the offset is 60, so the face sits 60 units left of the gauge's left edge
    // and the heart 60 units right of its right edge.
    const float offset = faceSize * 0.6f;
    relax->emoji =
        ui::AddImage(ui::Box("Emoji", gauge, {0, 0.5f}, {-offset, 0}, {faceSize, faceSize}), "circle_yellow", false);
    // The pictures are appended in this order, so a second call for the same component would add
    // five more.
    for (const char* art :
         {"circle_gray_100", "circle_yellow_100", "circle_gold_100", "circle_orange_100", "heart_red_100"})
        relax->emojiChanges.push_back(engine::ArtCatalogue::Get(art));
    auto* heart = ui::Box("EffectHeart", gauge, {1, 0.5f}, {offset, 0}, {faceSize, faceSize});
    ui::AddImage(heart, "heart_red", false);
    heart->gameObject()->SetActive(false);
    relax->effectHeart = heart->gameObject();
}

CanvasProcessRelax* BuildRelaxGauge(engine::Component* canvas, engine::Vector2 anchor, engine::Vector2 pos,
                                    engine::Vector2 size, float faceSize) {
    auto* gauge = ui::Box("CanvasProcessRelax", canvas, anchor, pos, size);
    auto* relax = gauge->gameObject()->AddComponent<CanvasProcessRelax>();
    gauge->gameObject()->AddComponent<RegisteredSingletonInit>();
    BuildRelaxGaugeUi(relax, gauge, faceSize);
    return relax;
}

}  // namespace game
