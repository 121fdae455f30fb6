#pragma once
// Children in a row or a column, spacing apart. With childControl* the group
// sets the children's sizes (from their LayoutElement or image sizes, growing
// into spare room when they are flexible); otherwise it keeps them. With
// childForceExpand* every child takes an equal share of the spare room
// (its slot grows; the child itself grows only when the group controls its size).
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;
    Vector2 PreferredSize() override;
    Vector2 MinSize() override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void AppendSettings(std::vector<uint32_t>& out) const override;

  private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    Totals CalcAlongAxis(int axis, const std::vector<RectTransform*>& children) const;
    void SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& children);
    bool vertical_;
};

}  // namespace engine
