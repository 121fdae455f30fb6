/*
 * Places children in equal cells and reports the size such a block wants. GridShape turns the
 * child count into columns and rows for both jobs; SetLayout then aligns the used block inside the
 * padding and writes each child's position and size, while PreferredSize only measures.
 * AppendSettings feeds the base class's change check.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = (n + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = (n + rows - 1) / rows;
    } else {
        RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0.f;
        // n cells need only n - 1 gaps, so one spacing is added to the width before dividing.
        // Width 320 with no padding, cells of 100 and spacing 10 gives 330 / 110, three columns;
        // the 0.001 keeps rounding error from losing the last one.
        float fit = (width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x);
        columns = cellSize.x + spacing.x > 0 ? std::max(1, static_cast<int>(std::floor(fit))) : 1;
        rows = (n + columns - 1) / columns;
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 0);
}

// A setting that SetLayout reads must be listed here, or changing it won't trigger a new
// placement.
void GridLayoutGroup::AppendSettings(std::vector<uint32_t>& out) const {
    Append(out, cellSize.x);
    Append(out, cellSize.y);
    Append(out, spacing.x);
    Append(out, spacing.y);
    out.push_back(static_cast<uint32_t>(startCorner));
    out.push_back(static_cast<uint32_t>(startAxis));
    out.push_back(static_cast<uint32_t>(constraint));
    out.push_back(static_cast<uint32_t>(constraintCount));
}

void GridLayoutGroup::SetLayout() {
    auto children = RectChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns, rows;
    GridShape(n, columns, rows);
    // Cells along the filling axis before wrapping.
    int perLine = startAxis == Axis::Horizontal ? columns : std::max(rows, 1);
    // Only used cells count, so two children in five columns are aligned as a block two cells
    // wide. Seven children with three per line need (7 + 2) / 3 = 3 lines.
    int cellsX = startAxis == Axis::Horizontal ? std::min(columns, n) : (n + perLine - 1) / perLine;
    int cellsY = startAxis == Axis::Horizontal ? (n + perLine - 1) / perLine : std::min(perLine, n);
    Vector2 required{cellsX * cellSize.x + (cellsX - 1) * spacing.x,
                     cellsY * cellSize.y + (cellsY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the used block: with three columns, x = 2 becomes 0.
        if (flipX) x = cellsX - 1 - x;
        if (flipY) y = cellsY - 1 - y;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

Vector2 GridLayoutGroup::PreferredSize() {
    RectChildren(sizeChildren_);
    int n = static_cast<int>(sizeChildren_.size());
    int columns, rows;
    GridShape(n, columns, rows);
    if (constraint == Constraint::Flexible)
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(float(n)))));
    // Zero cells span nothing; the formula alone would give minus one gap.
    auto span = [](int cells, float cell, float gap) {
        return cells > 0 ? cells * cell + (cells - 1) * gap : 0.f;
    };
    return {padding.horizontal() + span(columns, cellSize.x, spacing.x),
            padding.vertical() + span(rows, cellSize.y, spacing.y)};
}

}  // namespace engine
