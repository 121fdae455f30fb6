#pragma once
// The eating-show toy object (prefab "Scene/MUKBANG").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildMukBang();

}  // namespace game
