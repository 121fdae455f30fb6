#pragma once
// Small helpers for scene builders that lay out UI: a rectangle at an anchor, an image
// with placeholder art on it and a centred label.
#include <string>

#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

namespace game::ui {

// A toy's overlay canvas under `parent`: drawn over the toy's own camera and scaled
// from the 1080 x 1920 layout every toy's UI is placed in.
engine::Canvas* ToyCanvas(const std::string& name, engine::Component* parent, int sortingOrder = 5);
// A rectangle of `size` anchored (both anchors) at `anchor` of its parent, at `pos`.
engine::RectTransform* Box(const std::string& name, engine::Component* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size);
// An image of the named placeholder sprite on the rectangle's object.
engine::Image* AddImage(engine::RectTransform* rt, const std::string& sprite, bool raycast);
// A label centred on the rectangle's object; it takes no touches, so what is under it does.
engine::UIText* AddLabel(engine::RectTransform* rt, const std::string& text, int fontSize);

// A button of the named art with a centred label of `fontSize`.
engine::Button* LabelButton(const std::string& name, engine::Component* parent, engine::Vector2 anchor,
                            engine::Vector2 pos, engine::Vector2 size, const std::string& art,
                            const std::string& text, int fontSize = 52);

}  // namespace game::ui
