#pragma once
// The item-picker rule of the toys that let the player pick among items (a skin, a
// model, a cup ...): item 0 is usually free, every other item is unlocked by a rewarded
// video and remembered by HovantaController until the daily reset. A toy adds one
// ItemPicker to its object, passes its row of settings and says what applying an item
// does; its item buttons call Choose(i).
//
// Each lock icon's parent is the item's button, and the button's child at
// frameChildIndex is the item's frame image. A lock icon that is active in the
// hierarchy marks a locked item.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

struct ItemPickerSettings {
    std::string modeText;         // part of the unlock key; empty for all but a few pickers
    std::string nameEvent;        // the "model_" analytics event of a rewarded unlock
    bool isFreeFirst = true;      // item 0 never asks for a video
    bool isChooseAtStart = true;  // Choose(0) when the picker starts
    int frameChildIndex = 1;      // child of the item button that is its frame
};

class ItemPicker : public engine::Component {
  public:
    ItemPickerSettings settings;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icons in item order
    std::function<void(int)> onApply;  // the toy's own work for item i (texture, model, sprites)
    // An item chosen without a video (free or already unlocked); a toy may count an
    // item-offer action here.
    std::function<void(int)> onChosenWithoutVideo;
    bool beginOnStart = true;  // false: the toy calls Begin() itself from its own start

    void Start() override;
    // Hides the lock icons of the unlocked items, then Choose(0) when the settings say so.
    void Begin();
    // An item button: applies a free or unlocked item at once, else asks for the video
    // named toy id + "_" + (id + 1).
    void Choose(int id);
    // The reward of item id (also the item offer's): apply, unlock, tint the frames, remember.
    void Apply(int id);

    int ItemCount() const { return static_cast<int>(iconRewards.size()); }
    bool IsLocked(int id) const;

  private:
    bool InRange(int id, const char* what) const;
};

}  // namespace game
