#pragma once
// The kaleidoscope's toy object (catalogue id "AOGIAC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildAoGiac();

}  // namespace game
