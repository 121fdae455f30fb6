#pragma once
// The penalty kick's toy object (prefab "Scene/PENALTY").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildPENALTY();

}  // namespace game
