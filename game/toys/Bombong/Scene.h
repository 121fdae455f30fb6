#pragma once
// The balloon pump's toy object (catalogue id "BOMBONG").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBombong();

}  // namespace game
