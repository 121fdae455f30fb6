#pragma once
// The virus dodge's toy object (catalogue id "VIRRUS").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildVirrus();

}  // namespace game
