#pragma once
// The revolver roulette's toy object (prefab "Scene/ROULETTE").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildROULETTE();

}  // namespace game
