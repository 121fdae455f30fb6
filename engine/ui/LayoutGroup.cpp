/*
 * Gives layout groups their child list, size memory, change snapshot and placement helpers. Awake
 * registers the group with the current UISystem, if there is one. Inputs writes down what a
 * placement depends on so that two snapshots can be compared, and MinSizeRead and
 * PreferredSizeRead reuse sizes while readEpoch_ is nonzero. Concrete groups place children
 * through GetStartOffset and SetChildAlongAxis.
 */
#include "engine/ui/LayoutGroup.h"

#include <cstring>

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void LayoutGroup::Awake() {
    if (UISystem* ui = UISystem::Current()) ui->RegisterLayout(this);
}

RectTransform* LayoutGroup::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    RectChildren(out);
    return out;
}

void LayoutGroup::RectChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (Transform* ch : transform()->children()) {
        GameObject* go = ch->gameObject();
        if (!go->IsAlive() || !go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement doesn't exclude its object.
        if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
}

// The memo holds both axes, so asking for width and then height computes once per epoch; a new
// epoch number makes it stale without clearing it.
Vector2 LayoutGroup::MinSizeRead() {
    if (readEpoch_ == 0) return MinSize();
    if (minEpoch_ != readEpoch_) {
        minMemo_ = MinSize();
        minEpoch_ = readEpoch_;
    }
    return minMemo_;
}

Vector2 LayoutGroup::PreferredSizeRead() {
    if (readEpoch_ == 0) return PreferredSize();
    if (preferredEpoch_ != readEpoch_) {
        preferredMemo_ = PreferredSize();
        preferredEpoch_ = readEpoch_;
    }
    return preferredMemo_;
}

// Copies the float's bits, so an unchanged NaN matches itself when snapshots are compared; as
// floats it would differ every time.
void LayoutGroup::Append(std::vector<uint32_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    out.push_back(bits);
}

void LayoutGroup::Inputs(std::vector<uint32_t>& out) const {
    out.clear();
    AppendSettings(out);
    Append(out, padding.left);
    Append(out, padding.right);
    Append(out, padding.top);
    Append(out, padding.bottom);
    out.push_back(static_cast<uint32_t>(childAlignment));
    RectTransform* self = rectTransform();
    if (!self) return;
    Rect r = self->rect();
    Append(out, r.width);
    Append(out, r.height);
    RectChildren(inputChildren_);
    for (RectTransform* ch : inputChildren_) {
        uintptr_t id = reinterpret_cast<uintptr_t>(ch);
        out.push_back(static_cast<uint32_t>(id));
        // Widened to 64 bits first, since shifting a 32-bit uintptr_t by 32 is undefined.
        out.push_back(static_cast<uint32_t>(static_cast<uint64_t>(id) >> 32));
        // The current placement is recorded too, so a child moved by other code gets placed again.
        const Vector2 values[] = {ch->anchorMin(), ch->anchorMax(), ch->pivot(), ch->sizeDelta()};
        for (const Vector2& v : values) {
            Append(out, v.x);
            Append(out, v.y);
        }
        const Vector3& at = ch->transform()->localPosition;
        Append(out, at.x);
        Append(out, at.y);
        for (int axis = 0; axis < 2; ++axis) {
            float min, preferred, flexible;
            LayoutUtility::GetSizes(ch, axis, min, preferred, flexible);
            Append(out, min);
            Append(out, preferred);
            Append(out, flexible);
        }
    }
}

float LayoutGroup::GetStartOffset(int axis, float required) const {
    RectTransform* rt = rectTransform();
    float size = rt ? rt->rect().size()[axis] : 0.f;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // With size 300, padding 10 and 20, required 150 and alignment 0.5, the surplus is 120 and the
    // start 10 + 60 = 70. When the children don't fit, the negative surplus moves the start back
    // by the same rule.
    float surplus = size - pad - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AnchorAlignment(childAlignment, axis);
}

// Axis 1 is measured from the top edge, so a larger pos puts the child lower.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

}  // namespace engine
