#include "game/toys/KeyBoard/KeyBoard.h"

#include <charconv>

#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"

namespace game {

namespace {

// The text without its cursor; a text that lost its cursor is taken as it is.
std::string WithoutCursor(std::string text) {
    if (!text.empty() && text.back() == KeyBoard::kCursor[0]) text.pop_back();
    return text;
}

// A float as the shortest decimal that reads back as it (0.15f gives 0.15).
double AsDecimal(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
}

}  // namespace

std::string KeyBoard::Text() const {
    return scritta ? scritta->text : std::string();
}

void KeyBoard::SetText(std::string text) {
    if (scritta) scritta->text = std::move(text);
}

bool KeyBoard::OneTouch() {
    // A held mouse button is the one finger of a desktop.
    const int touches = engine::Input::touchCount();
    return touches == 1 || (touches == 0 && engine::Input::GetMouseButton(0));
}

bool KeyBoard::Paused() {
    auto* home = HovantaController::Instance();
    return home && home->isGamePause;
}

void KeyBoard::Scrivi(const std::string& lettera) {
    if (lettera == "return") {
        Capo();
    } else if (lettera == "delete") {
        if (OneTouch() || debug) Cancella();
    } else {
        SetText(WithoutCursor(Text()) + lettera + kCursor);
    }
}

void KeyBoard::Capo() {
    SetText(WithoutCursor(Text()) + "\n" + kCursor);
}

void KeyBoard::Cancella() {
    std::string text = WithoutCursor(Text());
    if (!text.empty()) text.pop_back();
    SetText(text + kCursor);
}

void KeyBoard::StartCancella() {
    // The keys ignore input under the shell's popups; so does the delete repeat.
    if (Paused()) return;
    if (!OneTouch() && !debug) return;
    // One repeat at a time: a second press must not leave the first running unowned.
    StopCancella();
    cancelleCoroutine = StartCoroutine(RepeatCancella());
}

void KeyBoard::StopCancella() {
    if (cancelleCoroutine) StopCoroutine(cancelleCoroutine);
    cancelleCoroutine = {};
}

engine::Coroutine KeyBoard::RepeatCancella() {
    for (;;) {
        // 0.15f lies a hair above 0.15: waited as a float, nine frames at 60 fps fall short
        // and every repeat slips to the tenth. Wait the decimal value the field shows.
        co_await engine::WaitForSecondsRealtime(AsDecimal(tempoRipetizione));
        if (!Paused()) Cancella();
    }
}

void KeyBoard::OnClickSelectKeyBoardLeft() {
    if (keyBoards.empty()) return;
    indexKeyBoard += 1;
    if (indexKeyBoard >= static_cast<int>(keyBoards.size())) indexKeyBoard = 0;
    CheckKeyBoard();
}

void KeyBoard::OnClickSelectKeyBoardRight() {
    if (keyBoards.empty()) return;
    indexKeyBoard -= 1;
    if (indexKeyBoard < 0) indexKeyBoard = static_cast<int>(keyBoards.size()) - 1;
    CheckKeyBoard();
}

void KeyBoard::CheckKeyBoard() {
    // Through the picker: the shown style is always the one copy, and a locked
    // style still needs its video.
    OnClickChooseItem(indexKeyBoard);
}

void KeyBoard::OnClickShowItem() {
    isOn = !isOn;
    if (auto* panel = ScrollItem.get())
        engine::Tween::AnchorPosX(panel, isOn ? kPanelShownX : kPanelHiddenX, kPanelSlideSeconds);
}

void KeyBoard::OnClickChooseItem(int id) {
    if (auto* p = picker.get()) p->Choose(id);
}

void KeyBoard::ShowKeyBoard(int id) {
    if (id < 0 || id >= static_cast<int>(keyBoards.size())) return;
    if (itemSp) engine::Destroy(itemSp);
    itemSp.reset();
    for (auto& style : keyBoards)
        if (style) style->SetActive(false);
    engine::GameObject* style = keyBoards[id].get();
    if (!style) return;
    engine::Transform* from = style->transform();
    engine::GameObject* copy = engine::Instantiate(style, from->position(), from->rotation());
    if (!copy) return;
    copy->SetActive(true);
    copy->transform()->SetParent(transform(), true);
    itemSp = copy;
    indexKeyBoard = id;  // the arrows go on from the style on show
}

void KeyBoard::Start() {
    if (auto* p = picker.get()) {
        p->settings.nameEvent = kPickerEvent;
        p->settings.modeText.clear();
        p->iconRewards = iconRewards;
        engine::Ref<KeyBoard> self(this);
        p->onApply = [self](int id) {
            if (self) self->ShowKeyBoard(id);
        };
        p->beginOnStart = false;
        p->Begin();  // hides the unlocked styles' locks, then chooses style 0
    }
}

void KeyBoard::Update() {
    if (Paused()) return;
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    engine::Ref<KeyBoard> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, nullptr,
        [self](int id) {
            if (self && self->picker) self->picker->Apply(id);
        },
        0);
}

}  // namespace game
