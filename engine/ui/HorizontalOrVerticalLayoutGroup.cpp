/*
 * Lays children out in a line along one axis and fits each to the group across it; vertical_
 * chooses which axis is which. ChildSizes supplies a child's min, preferred and flexible sizes.
 * CalcAlongAxis totals them, both for the sizes the group reports and for SetChildrenAlongAxis,
 * which shares the group's own size out among the children.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        // An uncontrolled child is rigid: its current size serves as both min and preferred, so a
        // tight group doesn't squeeze its slot.
        min = preferred = child->sizeDelta()[axis];
        flexible = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    // A floor, not an addition: flexible 0 and 3 become 1 and 3.
    if (expand) flexible = std::max(flexible, 1.f);
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(
    int axis, const std::vector<RectTransform*>& children) const {
    Totals t;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool along = vertical_ == (axis == 1);
    for (size_t i = 0; i < children.size(); ++i) {
        float mn, pr, fl;
        ChildSizes(children[i], axis, mn, pr, fl);
        // Along the line sizes and gaps add up; across it the largest child counts.
        if (along) {
            float gap = i > 0 ? spacing : 0.f;
            t.min += mn + gap;
            t.preferred += pr + gap;
            t.flexible += fl;
        } else {
            t.min = std::max(t.min, mn);
            t.preferred = std::max(t.preferred, pr);
            t.flexible = std::max(t.flexible, fl);
        }
    }
    t.preferred = std::max(t.min, t.preferred);
    t.min += pad;
    t.preferred += pad;
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis,
                                                           const std::vector<RectTransform*>& children) {
    RectTransform* self = rectTransform();
    if (!self) return;
    float size = self->rect().size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float align = AnchorAlignment(childAlignment, axis);
    bool along = vertical_ == (axis == 1);
    if (!along) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* ch : children) {
            float mn, pr, fl;
            ChildSizes(ch, axis, mn, pr, fl);
            // Inner 80, min 20 and preferred 50 give 50, or 80 if the child is flexible. A min
            // above inner wins and the child overflows; the max keeps the upper bound from falling
            // below the lower, which std::clamp requires.
            float required = std::clamp(inner, mn, std::max(mn, fl > 0 ? size : pr));
            float start = GetStartOffset(axis, required);
            if (control)
                SetChildAlongAxis(ch, axis, start, required);
            else
                SetChildAlongAxis(ch, axis, start + (required - ch->sizeDelta()[axis]) * align);
        }
        return;
    }
    Totals t = CalcAlongAxis(axis, children);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMul = 0;
    float surplus = size - t.preferred;
    if (surplus > 0) {
        // No child takes the spare room, so the whole line is aligned; GetStartOffset wants its
        // length without padding.
        if (t.flexible == 0)
            pos = GetStartOffset(axis, t.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexMul = surplus / t.flexible;
    }
    // Between min and preferred, children grow by the same fraction: size 160 with totals 100 and
    // 200 gives 0.6, so a child of 40 to 90 gets 70. Equal totals would divide by zero.
    float minMaxLerp = t.min != t.preferred ? Mathf::Clamp01((size - t.min) / (t.preferred - t.min)) : 0.f;
    for (RectTransform* ch : children) {
        float mn, pr, fl;
        ChildSizes(ch, axis, mn, pr, fl);
        float childSize = mn + (pr - mn) * minMaxLerp + fl * flexMul;
        if (control)
            SetChildAlongAxis(ch, axis, pos, childSize);
        else
            SetChildAlongAxis(ch, axis, pos + (childSize - ch->sizeDelta()[axis]) * align);
        // Advances by the slot, which can be larger than an uncontrolled child.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::AppendSettings(std::vector<uint32_t>& out) const {
    Append(out, spacing);
    out.push_back((childForceExpandWidth ? 1u : 0u) | (childForceExpandHeight ? 2u : 0u) |
                  (childControlWidth ? 4u : 0u) | (childControlHeight ? 8u : 0u) | (reverseArrangement ? 16u : 0u) |
                  (vertical_ ? 32u : 0u));
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = RectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Widths go first because a nested flexible grid counts its rows from its current width when
    // asked for its height.
    SetChildrenAlongAxis(0, children);
    SetChildrenAlongAxis(1, children);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    RectChildren(sizeChildren_);
    return {CalcAlongAxis(0, sizeChildren_).preferred, CalcAlongAxis(1, sizeChildren_).preferred};
}

Vector2 HorizontalOrVerticalLayoutGroup::MinSize() {
    RectChildren(sizeChildren_);
    return {CalcAlongAxis(0, sizeChildren_).min, CalcAlongAxis(1, sizeChildren_).min};
}

}  // namespace engine
