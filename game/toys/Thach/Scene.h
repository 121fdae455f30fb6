#pragma once
// The jelly toy object (prefab "Scene/THACH").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildThach();

}  // namespace game
