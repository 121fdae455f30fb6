#pragma once
// The slot machine's toy object (prefab "Scene/SLOT").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildSlot();

}  // namespace game
