#pragma once
// The pop-it toy object.
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildPopIt();

}  // namespace game
