#pragma once
// The boba tea's toy object (prefab "Scene/BOBATEA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBobaTea();

}  // namespace game
