#pragma once
// An invisible click target: a UI graphic that draws nothing but still takes
// pointers (the tic-tac-toe cells). Its mesh is always empty.
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace game {

class NonDrawingImage : public engine::Graphic {
public:
    // Whatever vertices it is handed, it leaves none.
    void OnPopulateMesh(std::vector<engine::Vector3>& vertices) const override;
    // Nothing to redraw.
    void SetVerticesDirty() {}
    void SetMaterialDirty() {}
};

}  // namespace game
