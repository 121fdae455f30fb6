/*
 * Answers how large a rectangle wants to be on one axis, asking its enabled LayoutElement first
 * and then its layout group, whose answer can in turn query its children here. GetSizes repeats
 * the rules of the three single getters, so a change to one belongs in both.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const LayoutElement* Element(RectTransform* rt) {
    auto* le = rt->gameObject()->GetComponent<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}
LayoutGroup* Group(RectTransform* rt) {
    auto* g = rt->gameObject()->GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
}  // namespace

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) {
    if (const auto* le = Element(rt)) {
        float v = axis == 0 ? le->minWidth : le->minHeight;
        // Zero counts as set, so a LayoutElement can force a group's min down to 0.
        if (v >= 0) return v;
    }
    if (auto* g = Group(rt)) return g->MinSizeRead()[axis];
    return 0;
}

float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
    float min = GetMinSize(rt, axis);
    if (const auto* le = Element(rt)) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // A min of 80 with a preferred of 50 gives 80.
        if (v >= 0) return std::max(min, v);
    }
    if (auto* g = Group(rt)) return std::max(min, g->PreferredSizeRead()[axis]);
    // Reached only without an enabled group, so a background image doesn't affect a group's wanted
    // size.
    if (auto* img = rt->gameObject()->GetComponent<Image>(); img && img->enabled())
        return std::max(min, img->nativeSize()[axis]);
    return min;
}

float LayoutUtility::GetFlexibleSize(RectTransform* rt, int axis) {
    if (const auto* le = Element(rt)) {
        float v = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (v >= 0) return v;
    }
    return 0;
}

void LayoutUtility::GetSizes(RectTransform* rt, int axis, float& min, float& preferred, float& flexible) {
    const LayoutElement* le = Element(rt);
    LayoutGroup* g = Group(rt);
    float v = le ? (axis == 0 ? le->minWidth : le->minHeight) : -1.f;
    // Min and preferred fall back separately: an element that sets only min still takes preferred
    // from the group or image.
    min = v >= 0 ? v : g ? g->MinSizeRead()[axis] : 0.f;
    v = le ? (axis == 0 ? le->preferredWidth : le->preferredHeight) : -1.f;
    if (v >= 0)
        preferred = std::max(min, v);
    else if (g)
        preferred = std::max(min, g->PreferredSizeRead()[axis]);
    else if (auto* img = rt->gameObject()->GetComponent<Image>(); img && img->enabled())
        preferred = std::max(min, img->nativeSize()[axis]);
    else
        preferred = min;
    // Groups and images have no say in flexible, so without a set value it is 0.
    v = le ? (axis == 0 ? le->flexibleWidth : le->flexibleHeight) : -1.f;
    flexible = v >= 0 ? v : 0.f;
}

}  // namespace engine
