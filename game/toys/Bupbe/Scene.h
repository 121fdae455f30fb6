#pragma once
// The doll-viewer toy object (prefab "Scene/BUPBE").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBupbe();

}  // namespace game
