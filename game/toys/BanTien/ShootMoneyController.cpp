/*
 * Turns touches into gun movement, shots and item changes. Each Update outside a pause checks the
 * item offer first; then, with a finger down, it moves the gun, keeps the sound on and starts
 * ShootRoutine unless isShoot says a shot is still waiting out its interval. Item choices go
 * through the picker, whose onApply handler leads to ApplyTexture, so Start must set that handler
 * before it calls Begin.
 */
#include "game/toys/BanTien/ShootMoneyController.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Rigidbody.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/FingerPlane.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

float ShootMoneyController::Ratio(int screenWidth, int screenHeight) {
    // The integers are divided before the cast: 1920 / 1080 gives 1 and 2400 / 1080 gives 2. A
    // width of 0 gives 0 instead of a division by zero.
    return screenWidth > 0 ? static_cast<float>(screenHeight / screenWidth) : 0;
}

void ShootMoneyController::Start() {
    ratio = Ratio(Screen::width, Screen::height);
    if (!picker) {
        Debug::LogWarning("ShootMoneyController: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    picker->onApply = [self = Ref<ShootMoneyController>(this)](int id) {
        if (self) self->ApplyTexture(id);
    };
    picker->Begin();  // hides the unlocked items' locks, then item 0
}

void ShootMoneyController::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void ShootMoneyController::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void ShootMoneyController::ApplyTexture(int id) {
    // An id outside the list leaves the gun's present texture in place.
    if (id < 0 || id >= static_cast<int>(texture2Ds.size())) {
        Debug::LogWarning(Cat("ShootMoneyController: no texture ", id));
        return;
    }
    if (materialGun) materialGun->SetMainTexture(texture2Ds[static_cast<size_t>(id)]);
}

void ShootMoneyController::Update() {
    if (ShellCalls::IsGamePause()) return;
    CheckOffer();
    if (!TouchDown()) {
        if (audioShootMoney) audioShootMoney->SetEnabled(false);
        return;
    }
    FollowFinger();
    if (audioShootMoney) audioShootMoney->SetEnabled(true);
    if (!isShoot) StartCoroutine(ShootRoutine());
}

void ShootMoneyController::CheckOffer() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<ShootMoneyController> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, [] {},
        [self](int id) {
            if (self) self->OnEarned(id);
        },
        0);
}

bool ShootMoneyController::TouchDown() const {
    return Input::touchCount() > 0 || Input::GetMouseButton(0);
}

void ShootMoneyController::FollowFinger() {
    // Where the pointer's ray meets z 0: under the finger with any camera.
    Vector3 target;
    // With no point found on the plane, the gun and posGun stay as they are, but Update still goes
    // on to fire.
    if (!FingerPlane::FromScreen(cam.get(), Input::mousePosition(), 0, target)) return;
    posGun = target;
    if (gun) gun->SetPosition(MoveTowards(gun->position(), posGun, speedMoveGun * Time::deltaTime));
}

Coroutine ShootMoneyController::ShootRoutine() {
    // Set before the wait, so the Updates that run during it start no second routine.
    isShoot = true;
    // If the template or muzzle is missing, the wait still follows, which limits the warning to
    // one per interval.
    ShootDollar();
    co_await WaitForSeconds(timeShoot);
    isShoot = false;
}

void ShootMoneyController::ShootDollar() {
    if (!dollaPf || !posShoot) {
        Debug::LogWarning("ShootMoneyController: no banknote or muzzle");
        return;
    }
    GameObject* copy = Instantiate(dollaPf.get());
    // The copy gets its world pose while still inactive, and the parenting keeps that pose.
    copy->transform()->SetRotation(posShoot->rotation());
    copy->transform()->SetPosition(posShoot->position());
    copy->transform()->SetParent(transform(), true);
    copy->SetActive(true);
    lastDollar_ = copy;

    // Without posOrigin the direction is zero, so the note appears but gets no push.
    const Vector3 direction = posOrigin ? Normalized(posShoot->position() - posOrigin->position()) : kZero3;
    if (auto* body = copy->GetComponent<Rigidbody>()) body->AddForce(speedDollar * direction, ForceMode::Impulse);
    ShellCalls::SetRelax(1, true, 0.2f);
}

void ShootMoneyController::Rotate(const Tocco& tocco) {
    if (!gun) return;
    const float dt = Time::deltaTime;
    // Degrees come from drag, speed and frame time: a delta.y of 0.1 at 6000 over 0.02 s turns 12
    // degrees; sideways, ratio scales it too.
    gun->RotateAround(kZero3, kUp, tocco.delta.x * ratio * velocitaRotazioneY * dt);
    gun->RotateAround(kZero3, kRight, tocco.delta.y * velocitaRotazioneX * dt);
}

}  // namespace game
