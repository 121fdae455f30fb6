#pragma once
// The doll-tearing toy object (prefab "Scene/XEBUPBE").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildXEBUPBE();

}  // namespace game
