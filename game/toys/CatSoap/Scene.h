#pragma once
// The soap-cutting toy object (prefab "Scene/CATSOAP").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildCatSoap();

}  // namespace game
