/*
 * Resizes a rectangle, axis by axis, to the minimum or preferred size LayoutUtility reports, after
 * registering with the UISystem for layout.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void ContentSizeFitter::Awake() {
    if (UISystem* ui = UISystem::Current()) ui->RegisterLayout(this);
}

bool ContentSizeFitter::Fit() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    bool changed = false;
    FitMode modes[2] = {horizontalFit, verticalFit};
    // Horizontal goes first, so the vertical size is asked for after any change of width.
    for (int a = 0; a < 2; ++a) {
        if (modes[a] == FitMode::Unconstrained) continue;
        float size = modes[a] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, a)
                                                  : LayoutUtility::GetPreferredSize(rt, a);
        // Sizes are compared exactly, so a rectangle that already fits is left alone and Fit can
        // return false once nothing moves.
        if (rt->rect().size()[a] != size) {
            rt->SetSizeWithCurrentAnchors(
                a == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
            changed = true;
            // What was read before the resize may read differently now.
            if (LayoutGroup::readEpoch_) LayoutGroup::readEpoch_ = ++LayoutGroup::nextEpoch_;
        }
    }
    return changed;
}

}  // namespace engine
