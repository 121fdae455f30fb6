#pragma once
// The aquarium's toy object (catalogue id "BECA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBeCa();

}  // namespace game
