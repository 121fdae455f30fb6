#pragma once
// The water valve' toy object (catalogue id "ONGNUOC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildOngNuoc();

}  // namespace game
