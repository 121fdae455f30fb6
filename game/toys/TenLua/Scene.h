#pragma once
// The rocket launch's toy object (catalogue id "TENLUA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildTenLua();

}  // namespace game
