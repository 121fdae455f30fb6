#pragma once
// The flower petals' toy object (catalogue id "CANHHOA").
namespace engine {
class GameObject;
}

namespace game {

engine::GameObject* BuildCanhHoa();

}  // namespace game
