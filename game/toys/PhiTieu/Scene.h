#pragma once
// The darts toy object (prefab "Scene/PHITIEU").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildPhiTieu();

}  // namespace game
