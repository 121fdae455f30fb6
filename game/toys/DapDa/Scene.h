#pragma once
// The rock-breaking toy object (prefab "Scene/DAPDA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildDapDa();

}  // namespace game
