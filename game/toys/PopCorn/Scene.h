#pragma once
// The popcorn pot's toy object (catalogue id "POPCORN").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildPopCorn();

}  // namespace game
