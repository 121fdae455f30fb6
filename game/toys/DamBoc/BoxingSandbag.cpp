/*
 * Turns touches on the bag's zones into torques on the two hinged bodies of the model in play. A
 * press calls a Colpito method directly, while a drag has to pass SwipeLands first; both end in
 * ColpoSfx, which gives the feedback and restarts the cooldown that Update counts. Models are
 * swapped through the picker: its onApply handler calls ShowBag, which replaces the copy and
 * points asta and astaX at the new bodies.
 */
#include "game/toys/DamBoc/BoxingSandbag.h"

#include <string>

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/DamBoc/BoxingItem.h"

namespace game {

using namespace engine;

namespace {
constexpr float kStill = 1e-10f;  // squared viewport distance below which the finger has not moved
}

// For p = 100 the sideways part is 100 plus or minus 25, so z falls between 75 and 125, with 50
// about x.
Vector3 BoxingSandbag::TorqueDestra(float p) {
    return {p * 0.5f, 0, p + Random::Range(-p / 4, p / 4)};
}

// Mirror of TorqueDestra: for p = 100, z falls between -125 and -75.
Vector3 BoxingSandbag::TorqueSinistra(float p) {
    return {p * 0.5f, 0, -p + Random::Range(-p / 4, p / 4)};
}

void BoxingSandbag::Start() {
    if (!picker) {
        Debug::LogWarning("BoxingSandbag: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    // Has to be set before Begin, which puts bag 0 in play through this handler.
    picker->onApply = [self = Ref<BoxingSandbag>(this)](int id) {
        if (self) self->ShowBag(id);
    };
    picker->Begin();  // hides the unlocked bags' locks, then bag 0
}

void BoxingSandbag::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void BoxingSandbag::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void BoxingSandbag::ShowBag(int id) {
    // Checked before the Destroy below, so a bad id leaves the current bag hanging.
    if (id < 0 || id >= static_cast<int>(boxings.size()) || !boxings[static_cast<size_t>(id)]) {
        Debug::LogWarning(Cat("BoxingSandbag: no bag ", id));
        return;
    }
    indexBox = id;
    if (boxSp) Destroy(boxSp.get());
    const GameObject* model = boxings[static_cast<size_t>(id)].get();
    GameObject* copy = Instantiate(model, model->transform()->position(), model->transform()->rotation());
    copy->transform()->SetParent(transform(), true);
    copy->SetActive(true);
    boxSp = copy;
    auto* item = copy->GetComponent<BoxingItem>();
    // Without a BoxingItem both references become null: punches still count and sound but push
    // nothing.
    asta = item ? item->asta : nullptr;
    astaX = item ? item->astaX : nullptr;
    if (!item) Debug::LogWarning(Cat("BoxingSandbag: bag ", id, " has no BoxingItem"));
}

void BoxingSandbag::Update() {
    // The frame that brings the timer up to tempoTraColpi does not set canHit; the next Update
    // does.
    if (timerColpi < tempoTraColpi)
        timerColpi += Time::deltaTime;
    else
        canHit = true;
}

void BoxingSandbag::ColpitoDestra(const Tocco& t) {
    if (ShellCalls::IsGamePause()) return;
    if (asta) asta->AddTorque(TorqueDestra(potenzaPugno));
    ColpoSfx(t);
}

void BoxingSandbag::ColpitoSinistra(const Tocco& t) {
    if (ShellCalls::IsGamePause()) return;
    if (asta) asta->AddTorque(TorqueSinistra(potenzaPugno));
    ColpoSfx(t);
}

void BoxingSandbag::ColpitoCentro(const Tocco& t) {
    if (ShellCalls::IsGamePause()) return;
    if (astaX) astaX->AddTorque({potenzaPugno, 0, 0});
    if (asta) asta->AddTorque({0, 0, Random::Range(-50.f, 50.f)});
    ColpoSfx(t);
}

bool BoxingSandbag::SwipeLands(const Tocco& t) const {
    // Measured from the last landed punch, not the last frame, so a finger resting where it struck
    // does not punch again when the cooldown ends.
    const Vector3 moved = t.posizione - previousToccoPosition;
    return canHit && Dot(moved, moved) >= kStill;
}

void BoxingSandbag::ColpitoDestraSwipe(const Tocco& t) {
    if (ShellCalls::IsGamePause()) return;
    if (SwipeLands(t)) ColpitoDestra(t);
}

void BoxingSandbag::ColpitoSinistraSwipe(const Tocco& t) {
    if (ShellCalls::IsGamePause()) return;
    if (SwipeLands(t)) ColpitoSinistra(t);
}

void BoxingSandbag::ColpoSfx(const Tocco& t) {
    // Presses restart this cooldown too, though they do not wait for it.
    canHit = false;
    timerColpi = 0;
    previousToccoPosition = t.posizione;

    if (particellaTransform) particellaTransform->SetPosition(t.posizioneWorld);
    if (particellaTransformSystem) particellaTransformSystem->Play();

    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(suonoPugno, 1, 0.2f, 0.8f, 0, false);
    ShellCalls::SetRelax(1, true, 0.2f);

    ++numPugni;
    if (scrittaPugni) scrittaPugni->text = std::to_string(numPugni);
    ShellCalls::Vibrate();

    if (cameraShake) cameraShake->Shake(4, 4, 0.1f, 1);

    if (auto* offer = ModelOfferControl::Instance()) {
        Ref<BoxingSandbag> self(this);
        offer->CheckModelOfferBuyCount(iconRewards, nullptr, [self](int id) {
            if (self) self->OnEarned(id);
        });
    }
}

}  // namespace game
