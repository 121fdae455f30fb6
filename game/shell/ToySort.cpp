/*
 * Fills its own transform with copies of a template at unit scale when it starts.
 */
#include "game/shell/ToySort.h"

#include "engine/Scene.h"

namespace game {

void ToySort::Start() {
    if (!toyPf) return;
    for (int i = 0; i < toyCountSpawn; ++i)
        if (auto* copy = engine::Instantiate(toyPf.get(), transform())) copy->transform()->localScale = {1, 1, 1};
}

}  // namespace game
