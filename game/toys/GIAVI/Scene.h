#pragma once
// The salt shaker's toy object (catalogue id "GIAVI").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildGIAVI();

}  // namespace game
