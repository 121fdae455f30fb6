/*
 * Runs a cup of tea that can be restyled, filled with toppings and tilted. Cup and topping choices
 * go through an item picker, which calls back into ApplyCup or AddTopping, perhaps later. A new
 * cup leads to InitGame, which removes the toppings and refills the tea by a tween; tilting is
 * allowed only once that tween completes. From then on LateUpdate turns the tea with the device,
 * while FixedUpdate pushes the toppings the same way. countTopping limits both new toppings and
 * the offers made in Update.
 */
#include "game/toys/BobaTea/BobaTeaController.h"

#include <cmath>
#include <functional>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using engine::Ref;

namespace {

void Sfx(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(clip, false, 0, false);
}

// An icon that is still showing marks a locked item. Closed panels count too, since they slide out
// of view and stay active.
bool AnyLocked(const std::vector<Ref<engine::GameObject>>& icons) {
    for (auto& icon : icons)
        if (icon && icon->activeInHierarchy()) return true;
    return false;
}

void TintFrames(const std::vector<Ref<engine::GameObject>>& icons) {
    for (auto& icon : icons) {
        // The frame is found by position: the second child of the button that holds the icon.
        // Reordering those children would tint something else.
        engine::Transform* button = icon ? icon->transform()->parent() : nullptr;
        engine::Transform* frame = button ? button->GetChild(1) : nullptr;
        if (auto* image = frame ? frame->gameObject()->GetComponent<engine::Image>() : nullptr)
            image->color = {1, 0, 0, 1};
    }
}

// Killing tweens by target reaches one object only, so the whole tree below is walked.
void KillTweensBelow(engine::Transform* t) {
    engine::Tween::KillTweensOf(t->gameObject());
    for (engine::Transform* child : t->children()) KillTweensBelow(child);
}

}  // namespace

void BobaTeaController::Start() {
    // Owned items lose their icons before the pickers receive the lists and before Update looks
    // for locked items.
    if (auto* home = HovantaController::Instance()) {
        for (size_t i = 0; i < iconCupTeaRewards.size(); ++i)
            if (iconCupTeaRewards[i] && home->GetItemSkinReward(static_cast<int>(i), kCupMode))
                iconCupTeaRewards[i]->SetActive(false);
        for (size_t i = 0; i < iconToppingRewards.size(); ++i)
            if (iconToppingRewards[i] && home->GetItemSkinReward(static_cast<int>(i), kToppingMode))
                iconToppingRewards[i]->SetActive(false);
    }
    TintFrames(iconCupTeaRewards);
    TintFrames(iconToppingRewards);
    for (auto* panel : {scrollTopping.get(), scrollCupTea.get()})
        if (panel) panel->SetAnchoredPosition({0, kPanelHiddenY});
    for (size_t i = 0; i < boxColliders.size(); ++i) {
        if (i >= posColliders.size() || !boxColliders[i] || !posColliders[i]) {
            engine::Debug::LogWarningf("BobaTeaController: no place for cup wall ", i);
            continue;
        }
        boxColliders[i]->transform()->SetPosition(posColliders[i]->transform()->position());
    }
    // The callbacks hold a Ref and test it, so one that arrives after this component is destroyed
    // does nothing.
    const Ref<BobaTeaController> self(this);
    if (cupPicker) {
        cupPicker->iconRewards = iconCupTeaRewards;
        cupPicker->onApply = [self](int id) {
            if (self) self->ApplyCup(id);
        };
    }
    if (toppingPicker) {
        toppingPicker->iconRewards = iconToppingRewards;
        toppingPicker->onApply = [self](int id) {
            if (self) self->AddTopping(id);
        };
    }
    InitCup(0);
    // The picker may apply the cup late or not at all, so the game is set up here regardless. If
    // it was applied at once, this just restarts the fill.
    InitGame();
}

void BobaTeaController::InitCup(int id) {
    if (!cupPicker) {
        engine::Debug::LogWarning("BobaTeaController: no cup picker");
        return;
    }
    cupPicker->Choose(id);  // at once when unlocked, else by its video; cup 0 is not free by rule
}

void BobaTeaController::ApplyCup(int id) {
    if (id < 0 || id >= static_cast<int>(bGBobaTeas.size())) {
        // An unknown id keeps the present sprites, but the cup is still emptied and refilled
        // below.
        engine::Debug::LogWarningf("BobaTeaController: no sprites for cup ", id);
    } else {
        const BGBobaTea& look = bGBobaTeas[static_cast<size_t>(id)];
        if (waterSurface) waterSurface->sprite = look.waterSurface;
        if (inWater) inWater->sprite = look.inWater;
    }
    InitGame();
}

// Two objects share the work: waterRotate turns with the tilt and its first child rises during the
// fill.
engine::Transform* BobaTeaController::TeaBody() const {
    return waterRotate ? waterRotate->transform()->GetChild(0) : nullptr;
}

void BobaTeaController::StopOwnTweens() {
    // Only this toy's: the shell's loading bar, popups and buttons go on.
    KillTweensBelow(transform());
}

void BobaTeaController::InitGame() {
    // The bodies are the only record of the spawned toppings, so their objects are destroyed
    // before the list is cleared.
    for (auto& body : topPingRigids)
        if (body) engine::Destroy(body->gameObject());
    topPingRigids.clear();
    countTopping = 0;
    if (auto* audio = AudioController::Instance()) {
        audio->StopAndStartSFX(false);
        audio->StopAndStartSFX(true);
    }
    if (btnReset) btnReset->SetActive(false);
    // An earlier fill must stop before the new one starts, or two tweens would move the same body
    // and the old one could allow tilting too soon.
    StopOwnTweens();
    isRotateWater = false;
    engine::Transform* body = TeaBody();
    if (!body) {
        engine::Debug::LogWarning("BobaTeaController: no tea body under waterRotate");
        return;
    }
    // The turn is reset before the body is placed. SetPosition works in world space, so turning
    // the parent afterwards would swing the body away from its start.
    waterRotate->transform()->localRotation = engine::Quaternion{1, 0, 0, 0};
    body->SetPosition({0, -1, 0});
    Sfx(clipInitWater);
    // The rise lasts as long as the pouring sound; without a clip it takes no time.
    engine::Tween::MoveY(body, waterSizeY, clipInitWater ? clipInitWater->length : 0).OnComplete([self = Ref(this)] {
        if (self) self->isRotateWater = true;
    });
}

void BobaTeaController::InitTopPing(int id) {
    // Tested before the spacing, so a tap on a full cup shows the notice even just after a topping
    // has dropped. The count itself grows in AddTopping, because a choice made here may be applied
    // later.
    if (countTopping >= toppingMax) {
        ShowCupFull();
        return;
    }
    // Taps during the spacing are dropped, not queued.
    if (isToppingSpawn) return;
    if (!toppingPicker) {
        engine::Debug::LogWarning("BobaTeaController: no topping picker");
        return;
    }
    toppingPicker->Choose(id);  // at once when unlocked, else by its video
}

void BobaTeaController::ShowCupFull() {
    if (!fullToppingPf) {
        engine::Debug::LogWarning("BobaTeaController: no cup-full notice");
        return;
    }
    // The copy goes beside its template, which stays as it was for the next notice.
    engine::GameObject* notice = engine::Instantiate(fullToppingPf.get(), fullToppingPf->transform()->parent());
    notice->SetActive(true);
    engine::Transform* face = notice->transform()->GetChild(0);
    if (auto* group = face ? face->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr)
        engine::Tween::Fade(group, 0, kNoticeFadeSeconds);
    // The rise is relative to where the copy starts, so moving the template moves the whole path.
    if (auto* rt = notice->GetComponent<engine::RectTransform>())
        engine::Tween::AnchorPosY(rt, rt->anchoredPosition().y + kNoticeRise, kNoticeRiseSeconds);
    // Gone when the rise would end, even if a refill stopped the rise.
    engine::Destroy(notice, kNoticeRiseSeconds);
}

void BobaTeaController::AddTopping(int id) {
    if (id < 0 || id >= static_cast<int>(toppingPfs.size()) || !toppingPfs[static_cast<size_t>(id)]) {
        engine::Debug::LogWarningf("BobaTeaController: no topping template ", id);
        return;
    }
    Sfx(clipToppingInit);
    countTopping += 1;
    const engine::GameObject* tpl = toppingPfs[static_cast<size_t>(id)].get();
    // Without a spawn point the topping appears where its template stands.
    const engine::Vector3 at = posSpawnTopping ? posSpawnTopping->position() : tpl->transform()->position();
    // Parented to this object, so StopOwnTweens reaches the topping as well.
    engine::GameObject* copy = engine::Instantiate(tpl, at, tpl->transform()->rotation(), transform());
    copy->SetActive(true);
    // This list is what lets FixedUpdate push the topping and InitGame remove it.
    if (auto* body = copy->GetComponent<engine::Rigidbody2D>())
        topPingRigids.emplace_back(body);
    else
        engine::Debug::LogWarningf("BobaTeaController: topping ", id, " has no body");
    // Blocks InitTopPing until the coroutine's wait is over.
    isToppingSpawn = true;
    StartCoroutine(ToppingSpacing());
}

engine::Coroutine BobaTeaController::ToppingSpacing() {
    co_await engine::WaitForSeconds(kSpawnSpacingSeconds);
    isToppingSpawn = false;
}

void BobaTeaController::LateUpdate() {
    const engine::Vector3 a = engine::Input::acceleration();
    // A reading this small gives no dependable direction, so the tea keeps its present angle.
    if (glm::length(a) < kStillAcceleration || !isRotateWater || !waterRotate) return;
    // Measured from straight down: a reading of (0, -1) gives 0, (1, 0) gives 90 and (-1, 0) gives
    // -90.
    const float target = std::atan2(a.x, -a.y) * engine::Mathf::Rad2Deg;
    engine::Transform* pivot = waterRotate->transform();
    const float z = pivot->localEulerAngles().z;
    // Takes the shorter way round, so from 350 to 10 is +20, not -340. The clamped share stops a
    // long frame from overshooting: a share of 0.1 turns 2 degrees of those 20.
    const float step = engine::Mathf::DeltaAngle(z, target) *
                       engine::Mathf::Clamp01(static_cast<float>(engine::Time::deltaTime) * rotationSpeed);
    pivot->SetLocalEulerAngles({0, 0, z + step});
}

void BobaTeaController::FixedUpdate() {
    if (ShellCalls::IsGamePause()) return;
    const engine::Vector3 a = engine::Input::acceleration();
    const engine::Vector2 down = engine::Vector2{a.x, a.y};
    const float length = glm::length(down);
    // Only the direction of the tilt counts, not its strength: (0.3, -0.4) has length 0.5 and
    // becomes (0.6, -0.8) times forceRb. A device lying flat gives no push instead of a division
    // by zero.
    const engine::Vector2 force = length > 1e-5f ? down / length * forceRb : engine::Vector2{0, 0};
    for (auto& body : topPingRigids)
        if (body) body->AddForce(force);
}

void BobaTeaController::Update() {
    if (ShellCalls::IsGamePause() || countTopping >= toppingMax) return;
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    // Drawn anew each frame, so both lists get a turn while both have locked items.
    const bool cupsFirst = engine::Random::RangeInclusive(0, 1) == 1;
    // The drawn list is used if it has a locked item, otherwise the other one is if it has any.
    // With nothing locked the draw stands.
    const bool withCups = cupsFirst ? AnyLocked(iconCupTeaRewards) || !AnyLocked(iconToppingRewards)
                                    : !AnyLocked(iconToppingRewards) && AnyLocked(iconCupTeaRewards);
    const Ref<BobaTeaController> self(this);
    const Ref<ModelOfferControl> offerRef(offer);
    if (withCups)
        offer->CheckModelOfferBuyTime(
            iconCupTeaRewards,
            [offerRef] {
                if (offerRef) offerRef->valueScale = {0.55f, 0.55f, 0.55f};
            },
            [self](int id) {
                if (self && self->cupPicker) self->cupPicker->Apply(id);
            },
            0);
    else
        offer->CheckModelOfferBuyTime(
            iconToppingRewards,
            [offerRef] {
                if (offerRef) offerRef->valueScale = {1, 1, 1};
            },
            [self](int id) {
                if (self && self->toppingPicker) self->toppingPicker->Apply(id);
            },
            1);
}

void BobaTeaController::SetTopping(int n) {
    // Adds to the count instead of replacing it, so a negative n makes room. The toppings
    // themselves are not touched.
    countTopping += n;
}

void BobaTeaController::OnClickShowTopping() {
    // The flag says what the next press does: true slides the panel in to 0, false sends it back
    // to the hidden height.
    const bool show = isTpShow;
    isTpShow = !isTpShow;
    if (scrollTopping) engine::Tween::AnchorPosY(scrollTopping.get(), show ? 0 : kPanelHiddenY, kPanelSeconds);
}

void BobaTeaController::OnClickShowCupTea() {
    // Has its own flag, so opening this panel does not close the toppings.
    const bool show = isCupShow;
    isCupShow = !isCupShow;
    if (scrollCupTea) engine::Tween::AnchorPosY(scrollCupTea.get(), show ? 0 : kPanelHiddenY, kPanelSeconds);
}

void BobaTeaController::CompleteTea() {
    // Stops only the tea from turning; FixedUpdate does not read this flag and goes on pushing the
    // toppings. InitGame hides the reset button again.
    isRotateWater = false;
    Sfx(clipComplete);
    if (btnReset) btnReset->SetActive(true);
}

}  // namespace game
