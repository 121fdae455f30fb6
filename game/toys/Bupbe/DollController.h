#pragma once
// The doll viewer: one doll copy on show, turned by the finger about the world origin;
// the doll row switches dolls (locked ones by rewarded video) and the item offer runs
// on play time. No sound, no relax tick, no pulse.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/FingerRotation.h"
#include "game/toolkit/Tocco.h"

namespace game {

class DollController : public engine::Component, public FingerRotation {
public:
    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icon per doll (active = locked)
    std::vector<engine::Ref<engine::GameObject>> dolls;        // the doll models, kept inactive
    engine::Ref<engine::GameObject> itemSp;                    // the copy on show

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_BUPBE", no mode text)

    void Start() override;
    // A doll button.
    void InitItem(int id);
    // Shows doll id (a free pick, a rewarded unlock or the offer's reward).
    void OnEarned(int id);
    void Update() override;
    // A drag frame of the toy's Touchable.
    void Rotate(const Tocco& t);

private:
    void ShowDoll(int id);
};

}  // namespace game
