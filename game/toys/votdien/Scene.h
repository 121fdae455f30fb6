#pragma once
// The mosquito racket's toy object (prefab "Scene/VOTDIEN").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* Buildvotdien();

}  // namespace game
