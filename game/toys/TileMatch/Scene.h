#pragma once
// The memory tiles' toy object (prefab "Scene/TILEMATCH").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildTileMatch();

}  // namespace game
