/*
 * Gathers the board's bubbles on enable and switches mesh colliders so that one face answers the
 * pointer. OnEnable has to run before Init or ResetItem, because both work on the lists it fills.
 */
#include "game/toys/PopIt/ItemPopItController.h"

#include "engine/Log.h"
#include "engine/physics3d/MeshCollider.h"
#include "game/toys/PopIt/NodePopIt.h"

namespace game {

namespace {

// A null root gives an empty list, so an unset face has no bubbles.
std::vector<engine::Ref<NodePopIt>> Under(const engine::GameObject* root) {
    std::vector<engine::Ref<NodePopIt>> out;
    if (root)
        for (auto* node : root->GetComponentsInChildren<NodePopIt>(true)) out.emplace_back(node);
    return out;
}

}  // namespace

void ItemPopItController::OnEnable() {
    nodePopIts = Under(gameObject());
    nodeFace1 = Under(face1s.get());
    nodeFace2 = Under(face2s.get());
    countNode_ = static_cast<int>(nodeFace1.size());
    // Both faces count down from face one: a smaller face two could never be finished.
    if (nodeFace2.size() < nodeFace1.size())
        engine::Debug::LogWarningf("ItemPopItController ", gameObject()->name, ": face two has ", nodeFace2.size(),
                                   " bubbles, face one ", nodeFace1.size());
}

void ItemPopItController::SetColliders(const std::vector<engine::Ref<NodePopIt>>& nodes, bool on) {
    for (auto& node : nodes)
        if (node)
            if (auto* collider = node->gameObject()->GetComponent<engine::MeshCollider>()) collider->SetEnabled(on);
}

void ItemPopItController::Init() {
    SetColliders(nodeFace1, isFase2);
    SetColliders(nodeFace2, !isFase2);
    isFase2 = !isFase2;
}

// Init flips isFase2 on its way out, so a caller that wants a particular face has to set isFase2
// before each reset.
void ItemPopItController::ResetItem() {
    for (auto& node : nodePopIts)
        if (node) node->Init();
    Init();
}

}  // namespace game
