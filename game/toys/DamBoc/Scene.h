#pragma once
// The punching-bag toy object (prefab "Scene/DAMBOC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildDamBoc();

}  // namespace game
