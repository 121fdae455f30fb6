#pragma once
// The lotus pond' toy object (catalogue id "LASEN").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildLaSen();

}  // namespace game
