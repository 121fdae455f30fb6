/*
 * Runs a loop of cutting and replacing a vegetable with two coroutines. A tap starts Slice, which
 * frees the slice at index tagli and then steps the camera. When one slice is left, Slice scores
 * and calls Reset, and Change swaps the model and puts the camera back. A picked item reaches the
 * same Reset through the picker and Chosen. The flag isReset keeps taps, picks and further resets
 * out while Change runs, and canSlice opens only at its end.
 */
#include "game/toys/ChatCu/Carota.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/tween/Tween.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

void Carota::Start() {
    if (telecamera) posizioneIniziale = telecamera->position();
    posZ = kStartPosZ;
    if (!picker) {
        Debug::LogWarning("Carota: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    // The handler has to be set before Begin, because applying item 0 goes through it and starts
    // the first Change.
    picker->onApply = [self = Ref<Carota>(this)](int id) {
        if (self) self->Chosen(id);
    };
    picker->Begin();  // hides the unlocked items' locks, then item 0
}

void Carota::InitItem(int id) {
    if (isReset || !picker) return;
    picker->Choose(id);
}

void Carota::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void Carota::Chosen(int id) {
    // The id is kept even if Reset returns early. A running Change reads idCut only after the old
    // vegetable is gone, so an id that arrives before then still counts.
    idCut = id;
    Reset();
}

float Carota::PosZFor(int id, float previous) {
    if (id == 0) return 0.8f;
    if (id >= 1 && id <= 8) return 1.3f;
    return previous;
}

int Carota::SliceCount() const {
    return scriptCarota ? static_cast<int>(scriptCarota->pezziCarota.size()) : 0;
}

void Carota::Affetta() {
    if (!canSlice || isSlicing || isReset) return;
    StartCoroutine(Slice());
}

Coroutine Carota::Slice() {
    isSlicing = true;
    ShellCalls::Vibrate();
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(suonoTaglio, 1, 0.03f, 1, 0, false);
    ShellCalls::SetRelax(1, true, 0.2f);
    if (animazione) {
        animazione->Stop();
        animazione->Play();
    }

    if (tagli < SliceCount() && scriptCarota->pezziCarota[static_cast<size_t>(tagli)]) {
        Rigidbody* slice = scriptCarota->pezziCarota[static_cast<size_t>(tagli)].get();
        // A kinematic body is not driven by velocity, so the slice is released first.
        slice->isKinematic = false;
        slice->SetVelocity({Random::Range(-4.f, 4.f), Random::Range(0.f, 4.f), 0});
    } else {
        Debug::LogWarning(Cat("Carota: no slice ", tagli, " to cut"));
    }
    tagli += 1;

    // With 8 slices this holds after the seventh cut; the eighth is never freed and leaves with
    // the model.
    if (tagli == SliceCount() - 1 && !isReset) {
        punti += 1;
        if (!ShellCalls::IsGamePause())
            if (auto* offer = ModelOfferControl::Instance()) {
                Ref<Carota> self(this);
                offer->CheckModelOfferBuyCount(iconRewards, nullptr, [self](int id) {
                    if (self) self->OnEarned(id);
                });
            }
        Reset();
    }

    co_await WaitForSecondsRealtime(kSliceSettle);
    // The next Slice waits 0.1 s before its own step, which gives this 0.1 s tween time to end.
    if (telecamera) Tween::MoveZ(telecamera.get(), telecamera->position().z + posZ, kCameraStep);
    isSlicing = false;
}

void Carota::Reset() {
    if (isReset) return;
    StartCoroutine(Change());
}

Coroutine Carota::Change() {
    isReset = true;
    // This lead is longer than the settle time in Slice, so the last cut's camera step has started
    // before the tweens are killed; a later start would pull against the camera's return.
    co_await WaitForSecondsRealtime(kChangeLead);

    tagli = 0;
    canSlice = false;
    if (scrittaPunti) scrittaPunti->text = std::to_string(punti);
    if (telecamera) {
        Tween::KillTweensOf(telecamera.get());
        Tween::MoveZ(telecamera.get(), posizioneIniziale.z, kChangeOut);
    }
    if (carota) {
        if (posizioneCarotaEsce) Tween::Move(carota->transform(), posizioneCarotaEsce->position(), kChangeOut);
        Tween::Scale(carota->transform(), 0, kChangeOut);
        if (scriptCarota)
            for (const auto& slice : scriptCarota->pezziCarota) {
                if (!slice) continue;
                // Cut slices turn kinematic again, so they move and shrink with the model instead
                // of falling on their own.
                slice->isKinematic = true;
                if (auto* collider = slice->gameObject()->GetComponent<MeshCollider>()) collider->SetEnabled(false);
            }
    }
    co_await WaitForSecondsRealtime(kChangeOut);

    // The wait above matches the length of the exit tweens, so the model is destroyed once they
    // have run.
    if (carota) Destroy(carota.get());
    carota = nullptr;
    scriptCarota = nullptr;
    // Ids outside 0 to 8 keep the previous step.
    posZ = PosZFor(idCut, posZ);
    if (idCut >= 0 && idCut < static_cast<int>(prefabCarotas.size()) && prefabCarotas[static_cast<size_t>(idCut)]) {
        const GameObject* model = prefabCarotas[static_cast<size_t>(idCut)].get();
        GameObject* copy = Instantiate(model, model->transform()->position(), model->transform()->rotation());
        copy->transform()->SetParent(transform(), true);
        carota = copy;
        Transform* slices = copy->transform()->GetChild(0);
        scriptCarota = slices ? slices->gameObject()->GetComponent<CarotaPezzi>() : nullptr;
        if (!scriptCarota) Debug::LogWarning(Cat("Carota: vegetable ", idCut, " has no slice list"));
        copy->SetActive(true);
        // It comes in where its template stands.
        for (const auto& marker : {posizioneCarotaEntra, posizioneCarotaSeduta})
            if (marker) marker->SetPosition(copy->transform()->position());
        if (posizioneCarotaSeduta) Tween::Move(copy->transform(), posizioneCarotaSeduta->position(), kChangeIn);
    } else {
        Debug::LogWarning(Cat("Carota: no vegetable for item ", idCut));
    }
    co_await WaitForSecondsRealtime(kChangeIn);

    isReset = false;
    canSlice = true;
}

void Carota::Shake() {
    if (!scriptCarota) return;
    // Only cut slices are thrown; those still in the vegetable are kinematic, as are all of them
    // once Change has frozen them.
    for (const auto& slice : scriptCarota->pezziCarota)
        if (slice && !slice->isKinematic)
            slice->SetVelocity({Random::Range(-8.f, 8.f), Random::Range(-8.f, 8.f), Random::Range(-8.f, 8.f)});
}

}  // namespace game
