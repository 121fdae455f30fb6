#pragma once
// The dice-shaker toy object (prefab "Scene/XUCXAC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildXucXac();

}  // namespace game
