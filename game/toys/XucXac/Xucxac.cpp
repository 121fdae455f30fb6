/*
 * Runs the dice game from choosing a set to showing the sum. The picker's apply handler places a
 * copy of the chosen set and collects its dice and bodies. Agita throws those bodies, and
 * FineShake starts a coroutine that waits for the dice to rest, counts the roll and shows the sum.
 * The shake trigger stays off while that coroutine runs.
 */
#include "game/toys/XucXac/Xucxac.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"
#include "engine/tween/Tween.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void Xucxac::Start() {
    if (!picker) {
        Debug::LogWarning("Xucxac: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    // Must be set before Begin, which already applies item 0 through it.
    picker->onApply = [self = Ref<Xucxac>(this)](int id) {
        if (self) self->PlaceSet(id);
    };
    picker->Begin();  // hides the unlocked items' locks, then item 0
}

void Xucxac::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void Xucxac::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void Xucxac::PlaceSet(int id) {
    if (id < 0 || id >= static_cast<int>(dicePfs.size()) || !dicePfs[static_cast<size_t>(id)]) {
        Debug::LogWarning(Cat("Xucxac: no dice set ", id));
        return;
    }
    // Reached only with a valid id, so a bad one leaves the current dice in play.
    if (diceSp) Destroy(diceSp.get());
    const GameObject* set = dicePfs[static_cast<size_t>(id)].get();
    GameObject* copy = Instantiate(set, set->transform()->position(), set->transform()->rotation());
    diceSp = copy;
    // Both slots are emptied first, so a missing die leaves a null entry instead of one from the
    // previous set.
    diceScripts.assign(2, Ref<Dice>());
    for (int i = 0; i < 2; ++i) {
        Transform* child = copy->transform()->GetChild(i);
        if (Dice* die = child ? child->gameObject()->GetComponent<Dice>() : nullptr)
            diceScripts[static_cast<size_t>(i)] = die;
        else
            Debug::LogWarning(Cat("Xucxac: dice set ", id, " has no die ", i));
    }
    copy->SetActive(true);
    copy->transform()->SetParent(transform(), true);
    // Comes after activation because InitGame reads each die's rigid, which Dice::Awake fills.
    InitGame();
}

void Xucxac::InitGame() {
    Physics::gravity = kGravity;
    dadiRigid.clear();
    // Missing dice become null entries, which Agita skips.
    for (const auto& die : diceScripts) dadiRigid.emplace_back(die ? die->rigid.get() : nullptr);
}

void Xucxac::Update() {
    if (ShellCalls::IsGamePause()) return;
    CheckOffer();
    if (Input::GetKeyUp(KeyCode::Space)) FineShake();
}

void Xucxac::CheckOffer() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    // The callback holds a Ref, so it does nothing if the toy is gone by the time an item is
    // earned.
    Ref<Xucxac> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, nullptr,
        [self](int id) {
            if (self) self->OnEarned(id);
        },
        0);
}

bool Xucxac::SumShown() const {
    // Any non-zero height counts, so a sum still growing or shrinking is shown too.
    return scrittaPunti && scrittaPunti->transform()->localScale.y != 0;
}

void Xucxac::Agita() {
    if (SumShown()) Tween::Scale(scrittaPunti->transform(), 0, kSumTweenSeconds).SetEase(Ease::OutCirc);
    for (const auto& body : dadiRigid) {
        if (!body) continue;
        const float u1 = Random::Range(-1.f, 1.f);
        const float u2 = Random::Range(-1.f, 1.f);
        // An impulse is divided by mass: with the scene's values, a die of mass 1 gains 6 upward
        // and up to 4 either way on x and z.
        body->AddForce({u1 * potenzaShake, potenzaShakeY, u2 * potenzaShake}, ForceMode::Impulse);
        Vector3 torque{0, 0, 0};
        // Each axis gets full torque with a random sign, so the spin varies in direction but not
        // in strength.
        for (int axis = 0; axis < 3; ++axis) torque[axis] = Random::Value() > 0.5f ? -torquePotenza : torquePotenza;
        body->AddTorque(torque, ForceMode::Force);
    }
    ShellCalls::Vibrate();
}

void Xucxac::FineShake() {
    if (shakeTrigger) shakeTrigger->SetEnabled(false);
    // A new call restarts the wait, so a check stopped before the dice rest adds no roll.
    if (isChecking) StopCoroutine(checkRoutine);
    checkRoutine = StartCoroutine(StillnessCheck());
}

bool Xucxac::DiceStill() const {
    for (const auto& die : diceScripts)
        if (die && !die->IsFermo()) return false;
    // Missing dice don't hold up the check; with none at all it passes at once.
    return true;
}

int Xucxac::Sum() const {
    int sum = 0;
    for (size_t i = 0; i < 2; ++i) {
        if (i < diceScripts.size() && diceScripts[i])
            sum += diceScripts[i]->GetNumero();
        else
            Debug::LogWarning(Cat("Xucxac: no die ", i, " to read"));
    }
    // Two dice give 2 to 12; a missing one adds nothing.
    return sum;
}

Coroutine Xucxac::StillnessCheck() {
    isChecking = true;
    while (!DiceStill()) co_await NextFrame();
    // Counted only once the dice are at rest, so a throw by itself doesn't raise the counter.
    rolls += 1;
    Debug::Log("Fermi!");
    const int sum = Sum();
    if (scrittaPunti) {
        scrittaPunti->text = std::to_string(sum);
        Tween::Scale(scrittaPunti->transform(), 1, kSumTweenSeconds).SetEase(Ease::InCirc);
    }
    if (scrittaLoss) scrittaLoss->text = "ROLLS: " + std::to_string(rolls);
    co_await WaitForSecondsRealtime(kSumShownSeconds);
    if (scrittaPunti) Tween::Scale(scrittaPunti->transform(), 0, kSumTweenSeconds).SetEase(Ease::OutCirc);
    // Waits out the shrink before the trigger comes back on, so the next shake starts with the sum
    // hidden.
    co_await WaitForSecondsRealtime(kSumTweenSeconds);
    if (shakeTrigger) shakeTrigger->SetEnabled(true);
    isChecking = false;
}

}  // namespace game
