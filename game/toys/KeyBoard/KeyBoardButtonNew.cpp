/*
 * Tracks which fingers hold the key and turns that into single presses and lifts. Start hooks
 * Premi and Lascia to the touch events; Premi records a finger in heldBy_ before Press, and each
 * way of lifting goes through Lift, which erases the finger before ResetKey moves the key back.
 */
#include "game/toys/KeyBoard/KeyBoardButtonNew.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "game/toolkit/TouchableV2.h"
#include "game/toys/KeyBoard/KeyBoard.h"
#include "game/toys/KeyBoard/KeyBoardButton.h"
#include "game/toys/KeyBoard/KeyTravel.h"

namespace game {

void KeyBoardButtonNew::Start() {
    keyBoard = KeyBoard::Instance();
    keyButton = gameObject();
    posY = transform()->localPosition.y;
    auto* touch = gameObject()->GetComponent<TouchableV2>();
    if (!touch) {
        engine::Debug::LogWarningf("KeyBoardButtonNew '", gameObject()->name, "' has no TouchableV2");
        return;
    }
    engine::Ref<KeyBoardButtonNew> self(this);
    auto premi = [self](const ToccoV2& t) {
        if (self) self->Premi(t);
    };
    auto lascia = [self](const ToccoV2& t) {
        if (self) self->Lascia(t);
    };
    // Release is raised only while the scene binds it too (the builder does).
    touch->eventiTocco.onPress.AddListener(premi);
    touch->eventiTocco.onEnter.AddListener(premi);
    touch->eventiTocco.onExit.AddListener(lascia);
    touch->eventiTocco.onRelease.AddListener(lascia);
}

void KeyBoardButtonNew::Update() {
    if (engine::Input::GetMouseButtonUp(0)) ResetKey(false);
}

void KeyBoardButtonNew::OnDisable() {
    heldBy_.clear();  // its TouchableV2 forgets the fingers too
}

void KeyBoardButtonNew::OnMouseUp() {
    Lift(PrimaryFingerId());
}

void KeyBoardButtonNew::OnMouseExit() {
    Lift(PrimaryFingerId());
}

int KeyBoardButtonNew::PrimaryFingerId() {
    // With no touches, as with a mouse, the id falls back to 0.
    return engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).fingerId : 0;
}

void KeyBoardButtonNew::Premi(const ToccoV2& tocco) {
    if (KeyTravel::Paused()) return;
    // Finger 3 landing raises two events: the first lists 3 and presses, the second finds 3 and
    // stops here.
    if (std::find(heldBy_.begin(), heldBy_.end(), tocco.fingerId) != heldBy_.end()) return;
    heldBy_.push_back(tocco.fingerId);
    Press();
}

void KeyBoardButtonNew::Press() {
    KeyTravel::Pulse();
    engine::Ref<KeyBoardButtonNew> self(this);
    KeyTravel::Move(keyButton.get(), posYY, velocitaPressione, curvaPressione, [self] {
        if (self) self->isPressing = false;
    });
    KeyTravel::Click(suonoPremuto, randomPitch, KeyBoardButton::kPressChannel);
    if (!isPressing && !key.empty())
        if (auto* board = keyBoard.get()) board->Scrivi(key);
    isPressing = true;
}

void KeyBoardButtonNew::Lascia(const ToccoV2& tocco) {
    Lift(tocco.fingerId);
}

void KeyBoardButtonNew::Lift(int fingerId) {
    auto it = std::find(heldBy_.begin(), heldBy_.end(), fingerId);
    if (it == heldBy_.end()) return;  // already lifted through another event
    heldBy_.erase(it);
    ResetKey(true);
}

// isMute reads backwards: true, from Lift, is the return with click and relax tick; false, from
// Update, only moves the key. It moves the key whether or not it was held.
void KeyBoardButtonNew::ResetKey(bool isMute) {
    // The silent return follows the primary pointer's release: that finger holds no key now.
    if (!isMute) std::erase(heldBy_, PrimaryFingerId());
    // The finger is erased before this test, here and in Lift, so a lift during a pause leaves no
    // stale holder to block the next press.
    if (KeyTravel::Paused()) return;
    engine::Debug::Log("Reset Key");
    KeyTravel::Move(keyButton.get(), posY, velocitaLascia, curvaLascia);
    if (!isMute) return;
    KeyTravel::Click(suonoLasciato, randomPitch, KeyBoardButton::kReleaseChannel);
    KeyTravel::RelaxTick();
}

}  // namespace game
