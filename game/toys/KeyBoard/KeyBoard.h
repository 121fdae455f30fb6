#pragma once
// The keyboard toy's controller: the typed text (always ending in the cursor "|"),
// return and delete with a delete repeat while the key is held, the keyboard styles
// (the items of the picker, shown in a panel that slides in and out) and the item offer.
// Keys reach it through KeyBoard::Instance().
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class KeyBoard : public RegisteredSingleton<KeyBoard> {
public:
    static constexpr const char* kCursor = "|";
    static constexpr const char* kPickerEvent = "model_KEYBOARD";
    static constexpr float kPanelShownX = 0;
    static constexpr float kPanelHiddenX = -2630;
    static constexpr float kPanelSlideSeconds = 0.3f;

    bool debug = false;              // delete works with any number of touches
    float tempoRipetizione = 0.15f;  // delete repeat, real-time seconds
    engine::Ref<engine::UIText> scritta;
    engine::CoroutineId cancelleCoroutine;
    std::vector<engine::Ref<engine::GameObject>> keyBoards;    // style templates
    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock icon per style
    int indexKeyBoard = 0;
    engine::Ref<engine::RectTransform> ScrollItem;  // the style panel
    bool isOn = false;
    engine::Ref<engine::GameObject> itemSp;  // the copy of the chosen style on show

    engine::Ref<ItemPicker> picker;  // companion on this object; its lock icons are ours

    // Called by the keys: "return", "delete" or a letter.
    void Scrivi(const std::string& lettera);
    void Capo();
    void Cancella();
    // The delete key's press and release.
    void StartCancella();
    void StopCancella();
    void OnClickSelectKeyBoardLeft();
    void OnClickSelectKeyBoardRight();
    void CheckKeyBoard();
    void OnClickShowItem();
    void OnClickChooseItem(int id);
    // Earning style id: the picker's apply and the item offer's reward.
    void ShowKeyBoard(int id);

    void Start() override;
    void Update() override;

    std::string Text() const;

private:
    engine::Coroutine RepeatCancella();
    void SetText(std::string text);
    static bool OneTouch();
    static bool Paused();
};

}  // namespace game
