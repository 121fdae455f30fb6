#pragma once
// The wipe-the-picture toy object (prefab "Scene/LAUTRANH"), in fogged-glass mode.
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildLauTranh();

}  // namespace game
