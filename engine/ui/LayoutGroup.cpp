#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"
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
    for (Transform* ch : transform()->children()) {
        GameObject* go = ch->gameObject();
        if (!go->IsAlive() || !go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::GetStartOffset(int axis, float required) const {
    RectTransform* rt = rectTransform();
    float size = rt ? rt->rect().size()[axis] : 0.f;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float surplus = size - pad - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AnchorAlignment(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                         pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

}  // namespace engine
