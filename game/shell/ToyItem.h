#pragma once
// One cell of the toy grid: icon, new or hot badge, favourite star, and the click that
// opens its toy through the fake loading screen.
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/DataController.h"

namespace game {

class ToyItem : public engine::Component {
  public:
    std::string id;
    engine::Ref<engine::Image> iconGame;
    engine::Ref<engine::Image> iconNew;
    engine::Ref<engine::Image> iconHot;
    engine::Ref<DataController> data;
    std::shared_ptr<engine::Sprite> starOn;
    std::shared_ptr<engine::Sprite> starOff;
    engine::Ref<engine::Button> starAddF;  // its child 0 is the star image
    engine::Ref<engine::UIText> txtNameGame;

    // isNew: the catalogue tag as text, "1" new, "2" hot.
    void Init(const std::string& id, const std::string& isNew);
    void InitIcon(std::shared_ptr<engine::Sprite> sprite);
    void CheckGameFavourite();
    void AddFavourite();  // the star button
    void OnClickPlayGame();
};

}  // namespace game
