#pragma once
// The cup flip's toy object (prefab "Scene/LATCOC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildLatCoc();

}  // namespace game
