#pragma once
// The vegetable-chopping toy object (prefab "Scene/CHATCU").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildChatCu();

}  // namespace game
