/*
 * Works out an image's scale, its natural size in canvas units and the rectangle its sprite is
 * drawn in.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float v) {
    fillAmount_ = Mathf::Clamp01(v);
}

float Image::pixelsPerUnit() const {
    float spritePpu = sprite ? sprite->pixelsPerUnit : 100.f;
    Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit : 100.f;
    // A sprite at 200 pixels per unit on a reference of 100 gives 2, so 64 pixels cover 32 units.
    float ppu = ref > 0 ? spritePpu / ref : 1.f;
    return ppu * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f);
}

Vector2 Image::nativeSize() const {
    if (!sprite) return {0, 0};
    float ppu = pixelsPerUnit();
    return {sprite->rect.width / ppu, sprite->rect.height / ppu};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    // Without a sprite the rectangle keeps its size instead of shrinking to nativeSize's zero.
    if (!sprite || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(nativeSize());
}

Rect Image::drawRect() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect || !sprite || (type != Type::Simple && type != Type::Filled) ||
        sprite->rect.height <= 0 || r.height <= 0)
        return r;
    float spriteAspect = sprite->rect.width / sprite->rect.height;
    float rectAspect = r.width / r.height;
    Vector2 pv = rt->pivot();
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * pv.y, r.width, h};
    }
    // A square sprite in a 200 by 100 rectangle is 100 wide; the 100 left over is split by the
    // pivot, 50 on each side at 0.5.
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * pv.x, r.y, w, r.height};
}

}  // namespace engine
