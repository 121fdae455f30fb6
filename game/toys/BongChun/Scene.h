#pragma once
// The rubber-ball toy object (prefab "Scene/BONGCHUN").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBongChun();

}  // namespace game
