#pragma once
// The smoothie knife's toy object (catalogue id "SINHTO").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildSinhTo();

}  // namespace game
