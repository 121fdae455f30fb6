#pragma once
// The maze's toy object (catalogue id "MECUNG").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildMecung();

}  // namespace game
