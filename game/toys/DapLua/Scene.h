#pragma once
// The fire extinguisher's toy object (catalogue id "DAPLUA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildDapLua();

}  // namespace game
