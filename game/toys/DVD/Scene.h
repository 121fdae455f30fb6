#pragma once
// The bouncing logo's toy object (catalogue id "DVD").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildDVD();

}  // namespace game
