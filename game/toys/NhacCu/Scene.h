#pragma once
// The musical pads' toy object (catalogue id "NHACCU").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildNhacCu();

}  // namespace game
