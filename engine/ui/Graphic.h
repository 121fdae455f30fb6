#pragma once
// Base of drawn UI elements. color is the element's own colour; tint is the
// state colour a Selectable transition puts on top (the renderer multiplies
// both, and the canvas groups' alpha). Only graphics with raycastTarget take pointers.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    Color tint = Color::White();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;  // the nearest canvas above (or on) this object

    // The quads a plain graphic draws, in local space, four corners each (lower-left,
    // lower-right, upper-right, upper-left): its rectangle. A graphic that leaves none
    // draws nothing and still takes pointers.
    virtual void OnPopulateMesh(std::vector<Vector3>& vertices) const;

  private:
    // The canvas found last, kept while the object tree stays as it is.
    mutable Canvas* canvas_ = nullptr;
    mutable std::uint64_t canvasTree_ = 0;
};

}  // namespace engine
