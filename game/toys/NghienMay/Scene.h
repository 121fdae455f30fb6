#pragma once
// The crusher toy object (prefab "Scene/NGHIENMAY").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildNghienMay();

}  // namespace game
