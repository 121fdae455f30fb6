#pragma once
// The wind chime's toy object (catalogue id "CHUONGGIO").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildChuongGio();

}  // namespace game
