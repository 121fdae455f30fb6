#pragma once
// The slime's looks: one texture per item, picked from the item row (locked ones by
// rewarded video), and the item offer on play time.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/shell/ItemPicker.h"

namespace game {

class SlimeController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> iconRewards;   // lock icon per item (active = locked)
    std::vector<std::shared_ptr<engine::Texture2D>> texture2Ds;  // by item index
    std::shared_ptr<engine::Material> material;                  // the slime's

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_SLIME", no mode text)

    void Start() override;
    // An item button.
    void InitSlime(int id);
    // Item id's texture on the slime (a free pick, a rewarded unlock or the offer's reward).
    void OnEarned(int id);
    void Update() override;

private:
    void ShowTexture(int id);
};

}  // namespace game
