#pragma once
// The stone-skipping toy object (prefab "Scene/LIADA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildLiaDa();

}  // namespace game
