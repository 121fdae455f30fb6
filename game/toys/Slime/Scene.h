#pragma once
// The slime toy object (prefab "Scene/SLIME").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildSlime();

}  // namespace game
