#pragma once
// The food-slicing toy object (catalogue id "SLICING").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildSlicing();

}  // namespace game
