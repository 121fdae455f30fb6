#pragma once
// The bottle-cap flick's toy object (prefab "Scene/NAPCHAI").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildNapChai();

}  // namespace game
