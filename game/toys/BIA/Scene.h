#pragma once
// The billiards toy object (prefab "Scene/BIA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBIA();

}  // namespace game
