#pragma once
// The stone-stacking toy object (prefab "Scene/XEPDA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildXepDa();

}  // namespace game
