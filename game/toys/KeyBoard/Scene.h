#pragma once
// The keyboard toy object ("KEYBOARD").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildKeyBoard();

}  // namespace game
