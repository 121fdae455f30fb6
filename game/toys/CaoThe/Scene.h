#pragma once
// The scratch card's toy object (prefab "Scene/CAOTHE").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildCaoThe();

}  // namespace game
