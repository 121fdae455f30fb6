#include "game/toolkit/UiBuild.h"

#include "engine/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/CanvasScaler.h"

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

}  // namespace game::ui
