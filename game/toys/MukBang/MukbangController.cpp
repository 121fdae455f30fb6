/*
 * Runs the loop of order, serving, bite and next order. A food button or the refill goes to the
 * picker, whose onApply is the one way into ServeFood; the plate then calls OnOpenMouth and OnEat,
 * and the Eat coroutine ends the meal and shows the next order. Food ids are positions in foods.
 * isEat blocks a second bite during a meal, while isInitFood tells Eat whether a new plate arrived
 * in the meantime.
 */
#include "game/toys/MukBang/MukbangController.h"

#include <cmath>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/SlidingPanel.h"
#include "game/toys/MukBang/FoodMukbang.h"

namespace game {

using namespace engine;

void MukbangController::Start() {
    QualitySettings::SetQualityLevel(5, true);
    OnOffScroll(false);
    if (picker) {
        picker->iconRewards = iconRewards;
        // The handler and settings must be in place before Begin, and the Ref keeps a late
        // callback from using a destroyed controller.
        picker->onApply = [self = Ref<MukbangController>(this)](int id) {
            if (self) self->ServeFood(id);
        };
        picker->settings.isChooseAtStart = false;  // no food is served at start
        picker->Begin();                           // hides the unlocked foods' locks
    } else {
        Debug::LogWarning("MukbangController: no item picker");
    }
    for (const auto& icon : iconRewards) {
        // Goes from the lock icon up to its button, then to the button's second child, and tints
        // that image red; a missing link skips the icon.
        Transform* button = icon ? icon->transform()->parent() : nullptr;
        Transform* frame = button ? button->GetChild(1) : nullptr;
        if (auto* image = frame ? frame->gameObject()->GetComponent<Image>() : nullptr) image->color = {1, 0, 0, 1};
    }
    // The id is written to the templates before any plate is served, because ServeFood makes its
    // plates by copying them.
    for (size_t i = 0; i < foods.size(); ++i)
        if (FoodMukbang* plate = foods[i] ? foods[i]->GetComponent<FoodMukbang>() : nullptr)
            plate->idFood = static_cast<int>(i);
    if (foods.empty()) {
        Debug::LogWarning("MukbangController: no foods");
        return;
    }
    idFood = Random::Index(static_cast<int>(foods.size()));
    ShowOrder();
}

void MukbangController::OnOffScroll(bool isInit) {
    isOn = SlidingPanel::Strip(Scroll.get(), {valueScrollX, valueScrollY}, {valueScrollXHide, valueScrollYHide},
                               timeScroll, isOn, isInit);
}

void MukbangController::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void MukbangController::OnRefill() {
    InitItem(idEat);
}

void MukbangController::ServeFood(int id) {
    if (id < 0 || id >= static_cast<int>(foods.size()) || !foods[static_cast<size_t>(id)]) {
        Debug::LogWarning(Cat("MukbangController: no food ", id));
        return;
    }
    isInitFood = true;
    if (btnRefill) btnRefill->SetActive(false);
    idEat = id;
    // The old plate must be sent off before itemSp is overwritten below, as no other field refers
    // to it.
    if (itemSp)
        if (auto* plate = itemSp->GetComponent<FoodMukbang>()) plate->MoveDestroyPlate();
    for (const auto& food : foods)
        if (food) food->SetActive(false);
    const GameObject* model = foods[static_cast<size_t>(id)].get();
    GameObject* copy = Instantiate(model, model->transform()->position(), model->transform()->rotation());
    copy->SetActive(true);
    copy->transform()->SetParent(transform(), true);
    itemSp = copy;
}

void MukbangController::OnOpenMouth() {
    isInitFood = false;
    if (girlAnim) girlAnim->Play("MukbangGirl_OpenMouth");
    if (txtOrder && txtOrder->transform()->parent()) txtOrder->transform()->parent()->gameObject()->SetActive(false);
}

void MukbangController::OnEat(float timeEat, int id, std::shared_ptr<AudioClip> clip) {
    if (isEat) return;  // still eating: this bite is dropped
    if (auto* offer = ModelOfferControl::Instance()) {
        Ref<MukbangController> self(this);
        offer->CheckModelOfferBuyCount(iconRewards, nullptr, [self](int earned) {
            if (self && self->picker) self->picker->Apply(earned);
        });
    }
    if (audioSource) {
        audioSource->clip = std::move(clip);
        audioSource->SetEnabled(true);
    }
    isEat = true;
    if (girlAnim) girlAnim->Play("MukbangGirl_Eat");
    // The fraction is cut before the conversion to milliseconds: a timeEat of 2.5 becomes 2, so
    // she eats for 2000 ms.
    StartCoroutine(Eat(static_cast<int>(std::trunc(timeEat)) * 1000, id));
}

Coroutine MukbangController::Eat(int waitMs, int id) {
    if (waitMs > 0) co_await WaitForSecondsRealtime(waitMs / 1000.0);
    isEat = false;
    // If another plate was served while she chewed, isInitFood is true again and the refill stays
    // hidden until that plate is eaten.
    if (btnRefill && !isInitFood) btnRefill->SetActive(true);
    // A new order is drawn only when she ate what she asked for; the draw covers the whole list,
    // so the same food can come up again.
    if (id == idFood && !foods.empty()) idFood = Random::Index(static_cast<int>(foods.size()));
    ShowOrder();
    if (audioSource) audioSource->SetEnabled(false);
    OnIdle();
}

void MukbangController::OnIdle() {
    if (girlAnim) girlAnim->Play("MukbangGirl_Idle");
}

void MukbangController::ShowOrder() {
    if (!txtOrder) return;
    if (idFood >= 0 && idFood < static_cast<int>(foods.size()) && foods[static_cast<size_t>(idFood)])
        txtOrder->text = foods[static_cast<size_t>(idFood)]->name;
    // Brings back the bubble that OnOpenMouth hid, even when no name was found and the old text
    // stays.
    if (Transform* bubble = txtOrder->transform()->parent()) bubble->gameObject()->SetActive(true);
}

void MukbangController::Update() {
    if (!audioSource || !audioSource->isPlaying()) return;
    countSoundPlay += Time::deltaTime;
    // With the default 0.5 and frames of 0.2 s the count goes 0.2, 0.4, 0.6, then gives a tick and
    // restarts at 0. A count below the limit carries over to the next meal.
    if (countSoundPlay >= timeSoundRelax) {
        countSoundPlay = 0;
        ShellCalls::SetRelax(1, true, 0.2f);
    }
}

}  // namespace game
