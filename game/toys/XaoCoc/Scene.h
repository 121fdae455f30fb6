#pragma once
// The cup shuffle's toy object (prefab "Scene/XAOCOC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildXaoCoc();

}  // namespace game
