/*
 * Each helper creates an object or adds a component to one, sets it up and returns the component,
 * so calls can be nested. LabelButton shows the intended chain: Box places the rectangle, AddImage
 * puts the art on it, and a second Box under it carries the label. Nothing is remembered between
 * calls; sprites are looked up by name in ArtCatalogue.
 */
#include "game/toolkit/UiBuild.h"

#include "engine/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIText.h"

namespace game::ui {

engine::Canvas* ToyCanvas(const std::string& name, engine::Component* parent, int sortingOrder) {
    engine::Canvas* canvas = engine::Canvas::Create(name, engine::RenderMode::ScreenSpaceOverlay, parent);
    canvas->sortingOrder = sortingOrder;
    auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    return canvas;
}

engine::RectTransform* Box(const std::string& name, engine::Component* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    // Both anchors sit at the same point, so the size delta is the full size: {200, 80} stays 200
    // by 80 layout units however large the parent is.
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

engine::Image* AddImage(engine::RectTransform* rt, const std::string& sprite, bool raycast) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->sprite = engine::ArtCatalogue::Get(sprite);
    image->raycastTarget = raycast;
    return image;
}

engine::UIText* AddLabel(engine::RectTransform* rt, const std::string& text, int fontSize) {
    auto* label = rt->gameObject()->AddComponent<engine::UIText>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

engine::Button* LabelButton(const std::string& name, engine::Component* parent, engine::Vector2 anchor,
                            engine::Vector2 pos, engine::Vector2 size, const std::string& art,
                            const std::string& text, int fontSize) {
    engine::RectTransform* rt = Box(name, parent, anchor, pos, size);
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    // The image must take raycasts, because the label above it does not; a touch on the text then
    // still reaches the button.
    button->targetGraphic = AddImage(rt, art, true);
    // The label needs its own child object since the button's already holds the image. Same size
    // and centre anchor make the text centre over the whole art.
    AddLabel(Box("Label", rt, {0.5f, 0.5f}, {0, 0}, size), text, fontSize);
    return button;
}

}  // namespace game::ui
