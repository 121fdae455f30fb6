#pragma once
// The paint-ball throw's toy object (prefab "Scene/BANSON").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBanSon();

}  // namespace game
