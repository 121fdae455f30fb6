#pragma once
// The food-slicing toy: brings a random item onto the board (1 s slide, input blocked
// until it arrives), shows the hint while the game runs, and after an item's last cut
// brings the next one and counts one play of the continue quota.
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class SliceController : public engine::Component {
public:
    static constexpr float kArriveSeconds = 1;
    static constexpr double kNextItemSeconds = 1;  // real time after the last cut

    std::vector<engine::Ref<engine::GameObject>> sliceItems;  // item templates
    engine::Ref<engine::Transform> posStart, posTarget;
    engine::Ref<engine::Transform> knife;
    engine::Ref<engine::Transform> knifeStart, knifeEnd;
    engine::Ref<engine::Transform> knifeProgress;  // read by nothing
    engine::Ref<engine::Transform> tutCut;
    engine::Ref<engine::GameObject> itemCut;  // the current item
    bool isCutReturn = false;                 // read by nothing

    void Start() override;
    void InitGame();
    void Update() override;

    // The item's end: the new item and the quota tick come after the wait. The wait is
    // this component's, not the item's, since InitGame destroys the item.
    void NextItemLater();

private:
    engine::Coroutine NextItem();
};

}  // namespace game
