#pragma once
// The tic-tac-toe toy object (catalogue id "CARO").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildCaro();

}  // namespace game
