#pragma once
// Children in a grid of cellSize cells, spacing apart, filled row by row
// (startAxis Horizontal) from startCorner. Flexible fits as many columns as the
// width allows; FixedColumnCount / FixedRowCount use constraintCount. Cells
// are sized to cellSize; the whole block is placed by childAlignment.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vector2 PreferredSize() override;

    // Columns and rows for n children in the current width.
    void GridShape(int n, int& columns, int& rows) const;

  protected:
    void AppendSettings(std::vector<uint32_t>& out) const override;
};

}  // namespace engine
