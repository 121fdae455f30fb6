#pragma once
// The random-toy popup: offers one toy drawn from the whole remote catalogue.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"

namespace game {

class PopupRandomToy : public engine::Component {
  public:
    engine::Ref<engine::Image> iconGame;
    engine::Ref<engine::GameObject> popup;  // the popup's root
    std::string nameToy;

    void Init();
    void OnClickPlayGame();  // the play button
};

}  // namespace game
