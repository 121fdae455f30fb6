#pragma once
// The candy carving's toy object (prefab "Scene/TACHKEO").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildTachkeo();

}  // namespace game
