#pragma once
// The soap bubbles' toy object (catalogue id "BONGBONG").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildBongBong();

}  // namespace game
