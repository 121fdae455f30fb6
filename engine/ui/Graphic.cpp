/*
 * Finds the rectangle and canvas an element belongs to and gives its default mesh, one quad over
 * the rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The parent walk is repeated only when detail::treeVersion differs from the stamp of the last
// search, so a null result is remembered as well.
Canvas* Graphic::canvas() const {
    if (canvasTree_ != detail::treeVersion) {
        canvas_ = gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
        canvasTree_ = detail::treeVersion;
    }
    return canvas_;
}

void Graphic::OnPopulateMesh(std::vector<Vector3>& vertices) const {
    vertices.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    vertices.insert(vertices.end(), {{r.x, r.y, 0},
                                     {r.x + r.width, r.y, 0},
                                     {r.x + r.width, r.y + r.height, 0},
                                     {r.x, r.y + r.height, 0}});
}

}  // namespace engine
