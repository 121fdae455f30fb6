#pragma once
// The fidget-cube toy object (prefab "Scene/FIDGETCUBE").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildFidgetcube();

}  // namespace game
