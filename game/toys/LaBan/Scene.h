#pragma once
// The compass's toy object (catalogue id "LABAN").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildLaBan();

}  // namespace game
