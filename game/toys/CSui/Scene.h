#pragma once
// The fizzy tablet's toy object (catalogue id "CSUI").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildCSui();

}  // namespace game
