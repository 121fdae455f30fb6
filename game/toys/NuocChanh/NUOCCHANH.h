#pragma once
// The lemonade: toppings dropped into the cup float and tumble under tilt and
// shake (the cup's own InputAcceleration); each topping at most once per cup; a
// button swaps to the next of four empty cups. Toppings are the picker's items,
// with no free first one.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace game {

class InputAcceleration;
class ItemPicker;

class NUOCCHANH : public engine::Component {
public:
    static constexpr int kCups = 4;
    static constexpr int kStrawTopping = 4;  // the topping that brings its own straw

    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock per topping (active = locked)
    std::vector<int> countToppings;                            // 1 while topping i is in the cup
    std::vector<engine::Ref<engine::GameObject>> cup;          // the four cup templates
    std::vector<engine::Ref<engine::GameObject>> topping;      // topping templates
    int index = 0;
    engine::Ref<engine::GameObject> cupSp;  // the cup on show
    std::vector<engine::Ref<engine::Transform>> boxs;
    std::vector<engine::Ref<engine::Transform>> posBoxs;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_NUOCCHANH", no free item)

    void Start() override;
    void Update() override;
    void ChangeGlass();
    void TopPing(int id);

private:
    void MakeCup();
    void TintAllRed();
    void Earn(int id);
    InputAcceleration* CupTilt() const;
};

}  // namespace game
