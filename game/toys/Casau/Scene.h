#pragma once
// The crocodile-dentist toy object (prefab "Scene/CASAU").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildCasau();

}  // namespace game
