#pragma once
// The magic answer ball's toy object (catalogue id "TIENTRI").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildTienTri();

}  // namespace game
