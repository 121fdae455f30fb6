#pragma once
// The money-gun toy object (prefab "Scene/BANTIEN").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBanTien();

}  // namespace game
