/*
 * Runs the cycle of pop, count, turn and reset for the board in play. A pop arrives in CheckPop,
 * which tilts the board while bubbles remain and otherwise calls TurnOver; when the turn ends,
 * Init refills the count and readies the other face. Board choices go through the picker, whose
 * onApply callback reaches PutBoardInPlay and swaps the copy.
 */
#include "game/toys/PopIt/PopItController.h"

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/PopIt/ItemPopItController.h"

namespace game {

void PopItController::Start() {
    auto* rule = picker.get();
    if (!rule) return;
    // The icons and the callback must be in place before Begin, which already chooses a board
    // through them.
    rule->iconRewards = iconRewards;
    engine::Ref<PopItController> self(this);
    rule->onApply = [self](int id) {
        if (self) self->PutBoardInPlay(id);
    };
    // Hides the unlocked items' icons, then chooses board 0.
    rule->Begin();
}

void PopItController::OnClickChooseItem(int id) {
    if (auto* rule = picker.get()) rule->Choose(id);
}

void PopItController::OnEarned(int id) {
    // The picker hides the icon, tints the frames and remembers the unlock around
    // PutBoardInPlay.
    if (auto* rule = picker.get()) rule->Apply(id);
}

void PopItController::PutBoardInPlay(int id) {
    if (id < 0 || id >= static_cast<int>(items.size()) || !items[id]) return;
    CancelPending();
    if (itemPopIt) engine::Destroy(itemPopIt->gameObject());
    for (auto& item : items)
        if (item) item->gameObject()->SetActive(false);
    auto* copy = engine::Instantiate(items[id]->gameObject(), transform());
    copy->SetActive(true);  // collects the bubbles
    itemPopIt = copy->GetComponent<ItemPopItController>();
    isFace2 = false;
    Init();
}

void PopItController::CancelPending() {
    ++generation_;
    // This may also drop the call that reopens input; the Init at the end of PutBoardInPlay
    // schedules it again.
    CancelInvoke();
    boardTween_.Kill();
}

void PopItController::Init() {
    auto* board = itemPopIt.get();
    if (!board) return;
    countNode = board->countNode();
    // The face to make touchable is the one that is up, whatever the board went through.
    board->isFase2 = !isFace2;
    board->ResetItem();
    engine::Ref<PopItController> self(this);
    Invoke(
        [self] {
            if (self) self->isDisbleClick = false;
        },
        kUnlockDelaySeconds, true);
}

void PopItController::CheckPop(engine::Transform* posCheck) {
    ShellCalls::SetRelax(1, true, 0.2f);
    if (!nodeClicks.empty())
        if (auto* audio = AudioController::Instance())
            audio->PlaySfx(nodeClicks[engine::Random::Index(static_cast<int>(nodeClicks.size()))], false, 0, false);
    ShellCalls::Vibrate();
    --countNode;
    // With nine bubbles on a face, eight pops tilt the board and the ninth brings countNode to 0
    // and turns it.
    if (countNode > 0 || isDisbleClick)
        Tilt(posCheck);
    else
        TurnOver();
}

engine::Vector3 PopItController::TiltEuler(const engine::Vector3& position, bool face2) {
    // Only the direction from the world origin matters, not the distance: (3, 4) becomes (0.6,
    // 0.8), so the tilt is 3.6 and 4.8 degrees, or 3.6 and 184.8 on face two.
    engine::Vector3 d = engine::Normalized(engine::Vector3(position.x, position.y, 0));
    return {kTiltDegrees * d.x, kTiltDegrees * d.y + (face2 ? 180.f : 0.f), 0};
}

void PopItController::Tilt(engine::Transform* posCheck) {
    auto* board = itemPopIt.get();
    if (!board || !posCheck) return;
    boardTween_.Kill();
    boardTween_ = engine::Tween::Rotate(board->transform(), TiltEuler(posCheck->position(), isFace2), kTiltSeconds);
}

void PopItController::TurnOver() {
    isFace2 = !isFace2;
    // Input stays off through the 0.5 s rest, the 1 s turn and the 0.1 s after Init, about 1.6 s
    // in all.
    isDisbleClick = true;
    engine::Ref<PopItController> self(this);
    // Captured now and compared in both delayed steps: a board chosen meanwhile raises
    // generation_, and the old turn then ends without touching it.
    const int generation = generation_;
    Invoke(
        [self, generation] {
            if (!self || self->generation_ != generation) return;
            auto* board = self->itemPopIt.get();
            if (!board) return;
            self->boardTween_.Kill();
            self->boardTween_ =
                engine::Tween::Rotate(board->transform(), {0, self->isFace2 ? 180.f : 0.f, 0}, kTurnSeconds)
                    .OnComplete([self, generation] {
                        if (self && self->generation_ == generation) self->Init();
                    });
            if (auto* offer = ModelOfferControl::Instance())
                offer->CheckModelOfferBuyCount(self->iconRewards, nullptr, [self](int id) {
                    if (self) self->OnEarned(id);
                });
        },
        kTurnDelaySeconds, true);
}

}  // namespace game
