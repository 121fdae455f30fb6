#pragma once
// One pop-it board: two faces of bubbles, only one of them touchable at a time.
// The bubbles are collected each time the board is enabled.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class NodePopIt;

class ItemPopItController : public engine::Component {
public:
    std::vector<engine::Ref<NodePopIt>> nodePopIts;  // every bubble of the board
    std::vector<engine::Ref<NodePopIt>> nodeFace1;
    std::vector<engine::Ref<NodePopIt>> nodeFace2;
    engine::Ref<engine::GameObject> face1s;
    engine::Ref<engine::GameObject> face2s;
    bool isFase2 = true;  // true: the next Init makes face one touchable

    // Bubbles per face: both faces count down from the face-one bubbles.
    int countNode() const { return countNode_; }

    void OnEnable() override;
    // Makes one face touchable (see isFase2), then flips isFase2.
    void Init();
    // Every bubble back out, then Init.
    void ResetItem();

private:
    static void SetColliders(const std::vector<engine::Ref<NodePopIt>>& nodes, bool on);

    int countNode_ = 0;
};

}  // namespace game
