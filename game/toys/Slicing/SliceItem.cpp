/*
 * Runs the cut of one slice at a time as a small state machine. A press starts two tweens, one for
 * the knife and one for the driver's local y, and Update copies the driver into the progress
 * marker, the blend shape and the drop. The knife's completion callbacks then lead from KnifeDown
 * through KnifeHeld and KnifeUp to SteppedForward, which resets the markers for the next slice.
 * The flags isCut, isWaiting and isInitMove tell Update which presses and releases count.
 */
#include "game/toys/Slicing/SliceItem.h"

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/Slicing/SliceController.h"

namespace game {

namespace {

void SetLocalY(engine::Transform* t, float y) {
    engine::Vector3 p = t->localPosition;
    p.y = y;
    t->localPosition = p;
}

}  // namespace

void SliceItem::Start() {
    if (TUT) TUT->gameObject()->SetActive(true);
}

void SliceItem::InitItem() {
    isGameComplete = false;
}

void SliceItem::Update() {
    if (ShellCalls::IsGamePause()) return;
    // Progress and Driver read these two unchecked, so the component turns itself off here, which
    // also keeps the error from being logged every frame.
    if (!valueCut || !posValueCheck) {
        engine::Debug::LogError("SliceItem: no progress marker or driver");
        SetEnabled(false);
        return;
    }

    // 1. Press: the knife comes down.
    if (engine::Input::GetMouseButtonDown(0) && !isCut && !isGameComplete) {
        if (TUT) TUT->gameObject()->SetActive(false);
        KnifeCut();
    }

    // 2. The slice parts as far as the progress reached.
    if (isCut && Driver() > Progress()) {
        // This step has to run before step 4, which raises the progress to the driver; after it
        // the two would be equal and the slice would never part. After an early release at 40, a
        // new press restarts the driver at 0, and nothing changes here until it passes 40.
        if (enaVib && !isVibrate) {
            ShellCalls::Vibrate();
            isVibrate = true;
            StartCoroutine(VibrateCooldown());
        }
        if (auto* slice = CurrentSlice()) slice->SetBlendShapeWeight(0, Progress());
    }

    // 3. Early release: everything stops where it is and the knife goes back up.
    if (engine::Input::GetMouseButtonUp(0) && !isWaiting && !isGameComplete && !isInitMove) {
        // Once the knife is down, isWaiting and then isInitMove keep a release from getting here,
        // so the rise and the step forward run to their end.
        StopTweens();
        isCut = false;
        if (controller && controller->knife && controller->knifeStart)
            Keep(engine::Tween::Move(controller->knife.get(), controller->knifeStart->position(), cutTime));
        SetSound(false);
    }

    // 4. The progress never goes back within a slice.
    if (Driver() > Progress()) SetLocalY(valueCut.get(), Driver());

    // 5. Fully cut: the slice drops once.
    if (Progress() >= kProgressMax && !isAddForce) {
        // The progress stays at 100 until SteppedForward clears it, so without this flag the slice
        // would be pushed again every frame.
        isAddForce = true;
        if (auto* slice = CurrentSlice()) {
            if (auto* body = slice->gameObject()->GetComponent<engine::Rigidbody>()) {
                body->useGravity = true;
                body->AddForce(kDropImpulse, engine::ForceMode::Impulse);
            }
        }
    }

    // 6. Relax ticks while the cut sounds.
    if (audioCut && audioCut->enabled()) {
        // The count carries over from one cut to the next, so short cuts add up to a tick.
        timeCountRelax += engine::Time::deltaTime;
        if (timeCountRelax >= timeRelax) {
            timeCountRelax = 0;
            ShellCalls::SetRelax(1, true, 0.2f);
        }
    }
}

void SliceItem::KnifeCut() {
    SetLocalY(posValueCheck.get(), 0);
    Keep(engine::Tween::LocalMoveY(posValueCheck.get(), kProgressMax, valueMoveSp));
    isCut = true;
    SetSound(true);
    if (!controller || !controller->knife || !controller->knifeEnd) {
        engine::Debug::LogError("SliceItem: no knife to bring down");
        return;
    }
    engine::Ref<SliceItem> self(this);
    // With the default times the knife needs 0.5 * 2 - 0.1 = 0.9 s to land, while the driver
    // reaches 100 after 0.5 s, so the slice drops before the knife is down.
    Keep(engine::Tween::Move(controller->knife.get(), controller->knifeEnd->position(), cutTime * 2 - knightTime)
             .OnComplete([self] {
                 if (self) self->KnifeDown();
             }));
}

void SliceItem::KnifeDown() {
    isWaiting = true;
    SetSound(false);
    if (!controller || !controller->knife || !controller->knifeEnd || !controller->knifeStart) return;
    engine::Ref<SliceItem> self(this);
    // The knife is already at knifeEnd, so this tween moves nothing and serves as a pause of
    // timeDelay seconds.
    Keep(engine::Tween::Move(controller->knife.get(), controller->knifeEnd->position(), timeDelay).OnComplete([self] {
        if (self) self->KnifeHeld();
    }));
}

// With the default times a landed knife holds 0.3 s, rises for 2 s and the item steps for 0.5 s,
// so the next press counts 2.8 s after the landing.
void SliceItem::KnifeHeld() {
    if (!controller || !controller->knife || !controller->knifeStart) return;
    engine::Ref<SliceItem> self(this);
    Keep(engine::Tween::Move(controller->knife.get(), controller->knifeStart->position(), timeUp).OnComplete([self] {
        if (self) self->KnifeUp();
    }));
}

void SliceItem::KnifeUp() {
    isWaiting = false;
    isInitMove = true;
    // With 4 slices this holds at indexCut 2, after the third cut. The size is cast to int before
    // the subtraction, so a list of 0 or 1 gives a negative bound and not a huge unsigned one. On
    // this path isCut and isInitMove stay true, so the finished item ignores further input while
    // it waits to be replaced.
    if (indexCut >= static_cast<int>(skinnedMeshRenderers.size()) - 2) {
        engine::Debug::Log("Het");
        if (controller) controller->NextItemLater();
        return;
    }
    if (!slicingItem) {
        engine::Debug::LogError("SliceItem: no part to step forward");
        SteppedForward();
        return;
    }
    engine::Ref<SliceItem> self(this);
    Keep(engine::Tween::MoveZ(slicingItem.get(), slicingItem->position().z - posZAdd, cutTime).OnComplete([self] {
        if (self) self->SteppedForward();
    }));
}

// Clearing isAddForce without zeroing the progress would drop the next slice at once, so the two
// resets belong together.
void SliceItem::SteppedForward() {
    isCut = false;
    isInitMove = false;
    ++indexCut;
    SetLocalY(valueCut.get(), 0);
    SetLocalY(posValueCheck.get(), 0);
    isAddForce = false;
}

void SliceItem::Keep(engine::TweenHandle tween) {
    // Ended handles are dropped on each add, so the list does not grow over an item's many tweens.
    std::erase_if(tweenBases, [](const engine::TweenHandle& t) { return !t.IsActive(); });
    tweenBases.push_back(std::move(tween));
}

void SliceItem::StopTweens() {
    for (auto& tween : tweenBases) tween.Kill();
    tweenBases.clear();
}

void SliceItem::SetSound(bool on) {
    if (audioCut) audioCut->SetEnabled(on);
}

engine::Coroutine SliceItem::VibrateCooldown() {
    co_await engine::WaitForSeconds(kVibrateCooldown);
    isVibrate = false;
}

engine::SkinnedMeshRenderer* SliceItem::CurrentSlice() {
    if (indexCut >= 0 && indexCut < static_cast<int>(skinnedMeshRenderers.size()) &&
        skinnedMeshRenderers[static_cast<size_t>(indexCut)])
        return skinnedMeshRenderers[static_cast<size_t>(indexCut)].get();
    // Update asks for the slice every frame of a cut, so the last index warned about is remembered
    // to keep the log short.
    if (missingLogged_ != indexCut) {
        missingLogged_ = indexCut;
        engine::Debug::LogWarning("SliceItem: no slice " + std::to_string(indexCut));
    }
    return nullptr;
}

float SliceItem::Progress() const {
    return valueCut->localPosition.y;
}

float SliceItem::Driver() const {
    return posValueCheck->localPosition.y;
}

}  // namespace game
