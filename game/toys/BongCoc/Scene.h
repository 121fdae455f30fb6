#pragma once
// The ball-in-cup toy object (prefab "Scene/BONGCOC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBongCoc();

}  // namespace game
