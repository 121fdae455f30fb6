#pragma once
// The crocodile dentist: one model copy in play, turned by the finger; its teeth are
// pressed one at a time until the biting one snaps the jaw. The model row switches
// crocodiles (locked ones by rewarded video); each bite is one item-offer action.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/FingerRotation.h"
#include "game/toolkit/RegisteredSingleton.h"
#include "game/toolkit/Tocco.h"

namespace game {

class CrocodileController : public RegisteredSingleton<CrocodileController>, public FingerRotation {
public:
    std::vector<engine::Ref<engine::GameObject>> iconRewards;      // lock icon per model (active = locked)
    std::vector<engine::Ref<engine::GameObject>> modelCrocodiles;  // the models, kept inactive
    engine::Ref<engine::GameObject> itemSp;                        // the copy in play
    int idItem = 0;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_CASAU", no mode text)

    void Start() override;
    // A model button.
    void InitItem(int id);
    // Shows model id (a free pick, a rewarded unlock or the offer's reward).
    void OnEarned(int id);
    // The reset button: a fresh copy of the model in use.
    void InitGame();
    // A drag frame of the toy's Touchable.
    void Rotate(const Tocco& t);
    // The bite ended a game: one item-offer action.
    void OnCompleteSession();

private:
    void ShowModel(int id);
    void MakeCopy();
};

}  // namespace game
