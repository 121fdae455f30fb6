/*
 * Feeds stones to the player and lets them be dragged by velocity. StartRoutine fills the pool,
 * starts the hints and calls EntraPietra once; after that Update calls it when the newest stone
 * has dropped far enough. A drag runs PrendiPietra, OnBeginDrag, OnKeep and LasciaPietra in that
 * order, sharing stone, offsetTouch and dragInit. Item choices go through the picker, whose
 * handler ends in ApplyTexture.
 */
#include "game/toys/XepDa/MeditationStone.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/FingerPlane.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/TalvecFramework.h"

namespace game {

using namespace engine;
using Asse = TalvecFramework::Asse;

void MeditationStone::Start() {
    StartCoroutine(StartRoutine());
}

Coroutine MeditationStone::StartRoutine() {
    if (picker) {
        picker->iconRewards = iconRewards;
        picker->onApply = [self = Ref<MeditationStone>(this)](int id) {
            if (self) self->ApplyTexture(id);
        };
        picker->Begin();  // hides the unlocked items' locks, then texture 0
    } else {
        Debug::LogWarning("MeditationStone: no item picker");
    }

    // The pool, one stone a frame.
    for (int i = 0; i < numStone && stonePrefab; ++i) {
        // The template is inactive, so the copies stay hidden until EntraPietra activates them.
        GameObject* copy = Instantiate(stonePrefab.get(), kZero3, QuatIdentity());
        if (containerStone) copy->transform()->SetParent(containerStone.get(), true);
        stones.emplace_back(copy);
        co_await NextFrame();
    }

    if (SpriteRenderer* hint = stoneTutorial.get()) {
        // The tween outlives this scope, so its callbacks hold a Ref and check it instead of using
        // the raw pointer. The fade takes 1.5 s and the first stone comes after about 0.9 + 0.3 =
        // 1.2 s, while the hint is still fading.
        Ref<SpriteRenderer> h(hint);
        Tween::ToAlpha(
            hint, [h] { return h ? h->color : Color::White(); },
            [h](Color c) {
                if (h) h->color = c;
            },
            0, 1.5f);
    }
    co_await WaitForSeconds(0.9);
    if (tutorial) Tween::Scale(tutorial->transform(), kOne3, 0.5f);
    co_await WaitForSeconds(0.3);
    started_ = true;
    EntraPietra();
}

void MeditationStone::EntraPietra() {
    // rockMass counts the stones called and is also the index of the next one. With numStone 50
    // the calls stop at 49, so the last pooled stone stays unused.
    if (rockMass >= numStone - 1) return;
    if (rockMass >= static_cast<int>(stones.size()) || !stones[static_cast<size_t>(rockMass)]) {
        Debug::LogWarning(Cat("MeditationStone: no pooled stone ", rockMass));
        return;
    }
    GameObject* next = stones[static_cast<size_t>(rockMass)].get();
    if (pos) next->transform()->SetPosition(pos->position());
    next->transform()->localScale = kZero3;
    next->SetActive(true);

    // Two stones in a row never share a shape; the initial -1 lets the first draw stand.
    int shape = Random::Index(4);
    while (shape == oldRandomStone) shape = Random::Index(4);
    oldRandomStone = shape;
    if (Stone* s = next->GetComponent<Stone>()) s->CreaSasso(shape, this);

    Tween::Scale(next->transform(), kOne3, 0.25f);
    rockMass += 1;
}

GameObject* MeditationStone::LastStone() const {
    if (rockMass < 1 || rockMass > static_cast<int>(stones.size())) return nullptr;
    return stones[static_cast<size_t>(rockMass - 1)].get();
}

void MeditationStone::Update() {
    if (ShellCalls::IsGamePause()) return;
    CheckOffer();
    if (rockMass < 1 || !pos) return;
    GameObject* last = LastStone();
    if (!last) {
        Debug::LogWarning(Cat("MeditationStone: no stone ", rockMass - 1, " to watch"));
        return;
    }
    // EntraPietra moves rockMass on, so the next frame watches the new stone, which waits at the
    // spawn; that gives one call per drop. With the spawn at y 2.6 the limit is 1.6.
    if (last->transform()->position().y < pos->position().y - kNextBelow) EntraPietra();
}

void MeditationStone::CheckOffer() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<MeditationStone> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, [] {},
        [self](int id) {
            if (self) self->OnEarned(id);
        },
        0);
}

Vector3 MeditationStone::FingerWorld(const Tocco& tocco) {
    Vector3 world = tocco.posizioneWorld;
    FingerPlane::FromViewport(Camera::main(), tocco.posizione, 0, world);
    return world;
}

bool MeditationStone::Holds(const Tocco& tocco) const {
    return stone && tocco.gameObjectTocco.get() == stone->gameObject();
}

void MeditationStone::PrendiPietra(Stone* pressed) {
    if (ShellCalls::IsGamePause() || !pressed) return;
    if (rockMass == 1 && tutorial) Tween::Scale(tutorial->transform(), kZero3, 0.2f);
    if (Rigidbody* body = pressed->myRigid.get()) {
        // The template's body is kinematic, so the stone must be made dynamic before OnKeep's
        // velocities can move it. Gravity stays off until LasciaPietra.
        body->isKinematic = false;
        body->useGravity = false;
        body->SetAngularVelocity(kZero3);
    }
    stone = pressed;
    Debug::Log("Presa");
}

void MeditationStone::OnBeginDrag(const Tocco& tocco) {
    if (ShellCalls::IsGamePause() || !Holds(tocco) || !stone->myRigid) return;
    offsetTouch = TalvecFramework::AzzeraAsse(FingerWorld(tocco) - stone->myRigid->position(), Asse::z);
    dragInit = true;
}

void MeditationStone::OnKeep(const Tocco& tocco) {
    // Every stone's Touchable raises keep while the finger is down: only the held one's counts.
    if (!dragInit || !Holds(tocco) || !stone->myRigid) return;
    Rigidbody* body = stone->myRigid.get();
    const Vector3 finger = FingerWorld(tocco);
    // Subtracting the offset taken at the drag's start keeps the stone from jumping to the finger.
    // With an offset of 0.5 and the finger now 1.5 right of the body, the speed is 2 * (1.5 - 0.5)
    // = 2.
    const Vector3 d = TalvecFramework::AzzeraAsse(finger - body->position(), Asse::z);
    if (Magnitude(d) > kDeadZone)
        body->SetVelocity(forceDrag * TalvecFramework::AzzeraAsse(finger - offsetTouch - body->position(), Asse::z));
    else
        body->SetVelocity(body->velocity() * kSlowDown);
}

void MeditationStone::LasciaPietra() {
    if (!stone) return;
    if (stone->myRigid) stone->myRigid->useGravity = true;
    stone = Ref<Stone>();
    // Makes OnKeep ignore the next stone pressed until a drag of its own begins.
    dragInit = false;
}

void MeditationStone::Shake() {
    for (const auto& go : stones) {
        // Inactive entries are pooled stones not called yet; the held one is left to OnKeep, which
        // sets its velocity itself.
        if (!go || !go->activeInHierarchy()) continue;
        if (stone && go.get() == stone->gameObject()) continue;
        if (auto* body = go->GetComponent<Rigidbody>())
            body->SetVelocity(
                {Random::Range(-electricShake, electricShake), Random::Range(-electricShake, electricShake), 0});
    }
}

void MeditationStone::InitStone(int id) {
    if (picker) picker->Choose(id);
}

void MeditationStone::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void MeditationStone::ApplyTexture(int id) {
    if (id < 0 || id >= static_cast<int>(texture2Ds.size())) {
        Debug::LogWarning(Cat("MeditationStone: no texture ", id));
        return;
    }
    // The stones share this one material, so those already stacked change too.
    if (material) material->SetMainTexture(texture2Ds[static_cast<size_t>(id)]);
}

void MeditationStone::OnOff() {
    const bool was = isOn;
    isOn = !isOn;
    if (Scroll) Tween::AnchorPosX(Scroll.get(), was ? kPanelOut : 0, 0.3f);
}

}  // namespace game
