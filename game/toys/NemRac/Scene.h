#pragma once
// The paper-toss toy object (prefab "Scene/NEMRAC").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildNemRac();

}  // namespace game
