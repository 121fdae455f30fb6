#pragma once
// The water valve's items: handle pictures through the item picker, and the item offer.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace game {

class ItemPicker;

class ValveController : public engine::Component {
public:
    static constexpr const char* kModelEvent = "model_ONGNUOC";

    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icons, active = locked
    std::vector<std::shared_ptr<engine::Sprite>> sprites;      // the handle picture of each item
    std::vector<engine::Ref<engine::GameObject>> valves;       // objects showing the handle
    std::vector<engine::Ref<engine::GameObject>> items;        // the item buttons (frame: child 1)
    engine::Ref<ItemPicker> picker;

    void Start() override;
    void Update() override;

    // The item buttons.
    void InitValve(int id);

private:
    void Earn(int id);
    void ShowHandle(int id);
};

}  // namespace game
