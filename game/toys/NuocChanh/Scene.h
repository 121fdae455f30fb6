#pragma once
// The lemonade's toy object (catalogue id "NUOCCHANH").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildNuocChanh();

}  // namespace game
