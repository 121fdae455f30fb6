#pragma once
// The ball-into-glasses toy object (prefab "Scene/NEMCOC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildNEMCOC();

}  // namespace game
