#pragma once
// A sprite drawn in a UI rectangle (a plain coloured rectangle without one).
#include <memory>

#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);  // clamped to 0..1

    // Sprite pixels per canvas unit (sprite's pixels per unit over the canvas reference).
    float pixelsPerUnit() const;
    // The sprite's size in canvas units; zero without a sprite.
    Vector2 nativeSize() const;
    // Sizes the rectangle to the sprite (anchors collapse to anchorMin).
    void SetNativeSize();
    // Where the sprite is drawn inside rect(): the whole rect, or centred at the
    // sprite's aspect when preserveAspect is set on a simple or filled image.
    Rect drawRect() const;

  private:
    float fillAmount_ = 1;
};

}  // namespace engine
