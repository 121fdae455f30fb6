#pragma once
// The crayon drawing's toy object (prefab "Scene/CRAYON").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildCrayon();

}  // namespace game
