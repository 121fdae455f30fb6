#pragma once
// The popcorn toy's controller: the add button pours a shower of raw kernels (one a frame
// for 10 frames, restarted by each press), the cook button shows from the 4th press and
// the add button hides after the 31st.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class Popcorn : public engine::Component {
public:
    static constexpr int kShowerFrames = 10;
    static constexpr int kCookAfter = 3;  // presses before cook shows (shown when above)
    static constexpr int kAddUpTo = 30;   // presses before add hides (hidden when above)
    static constexpr float kSpawnY = 2;

    std::vector<engine::Ref<engine::GameObject>> corn;  // raw kernel templates
    int index = 0;                                      // the template of the next kernel
    float spawnPosX = 0;                                // the x of the next kernel
    int corns = 0;                                      // add presses since the last reset
    int timeSp = 0;                                     // frames of kernel shower left
    engine::Ref<engine::GameObject> buttonCook;
    engine::Ref<engine::GameObject> buttonAdd;
    engine::Ref<engine::GameObject> buttonRs;

    void Start() override;
    // The add button.
    void AddCorn();
    void Update() override;
};

}  // namespace game
