#pragma once
// Small helpers for scene builders that lay out UI: a rectangle at an anchor and an
// image with placeholder art on it.
#include <string>

#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game::ui {

// A toy's overlay canvas under `parent`: drawn over the toy's own camera and scaled
// from the 1080 x 1920 layout every toy's UI is placed in.
engine::Canvas* ToyCanvas(const std::string& name, engine::Component* parent, int sortingOrder = 5);
// A rectangle of `size` anchored (both anchors) at `anchor` of its parent, at `pos`.
engine::RectTransform* Box(const std::string& name, engine::Component* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size);
// An image of the named placeholder sprite on the rectangle's object.
engine::Image* AddImage(engine::RectTransform* rt, const std::string& sprite, bool raycast);

// A button of the named art with a centred label of `fontSize`.
engine::Button* LabelButton(const std::string& name, engine::Component* parent, engine::Vector2 anchor,
                            engine::Vector2 pos, engine::Vector2 size, const std::string& art,
                            const std::string& text, int fontSize = 52);

}  // namespace game::ui
