#pragma once
// The hydraulic press toy object (prefab "Scene/MAYEP").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildMayEp();

}  // namespace game
