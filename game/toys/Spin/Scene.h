#pragma once
// The fidget spinner's toy object (catalogue id "SPIN").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildSpin();

}  // namespace game
