#pragma once
// The gear crank' toy object (catalogue id "BANHRANG").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBanhRang();

}  // namespace game
