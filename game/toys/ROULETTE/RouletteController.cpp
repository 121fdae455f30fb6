/*
 * Plays rounds in which indexDie is drawn once and ammoAmouth counts down with each empty press;
 * the shot falls when the two are equal. A press runs from OnClickShoot through Shoot and the
 * hammer tweens to Resolve, which starts the coroutines that end the flash, bring a button back
 * and swing the gun. isShoot holds off further presses until IECheck or a reload clears it, and
 * isDie lasts until the next IELoadAmmo. Start saves ammoStart before the first load, because
 * loading refills from it.
 */
#include "game/toys/ROULETTE/RouletteController.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/FlashLight.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/TorchPermission.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Sfx(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(clip, false, 0, false);
}

float LengthOf(const std::shared_ptr<engine::AudioClip>& clip) {
    return clip ? clip->length : 0.f;
}

}  // namespace

void RouletteController::Start() {
    GetPermissionCam();
    ammoStart = ammoAmouth;
    SetLight(kLightIdle);
    for (size_t i = 0; i < Boxs.size(); ++i) {
        // Boxes and markers are paired by index; a box without a marker stays where it is.
        if (i >= PosBoxs.size() || !Boxs[i] || !PosBoxs[i]) {
            engine::Debug::LogWarningf("RouletteController: no marker for box ", i);
            continue;
        }
        const engine::Vector3 p = PosBoxs[i]->transform()->position();
        Boxs[i]->transform()->SetPosition({p.x, p.y, 0});
    }
    GameStart(true);
}

void RouletteController::OnApplicationQuit() {
    FlashLight::CallRelease();
}

void RouletteController::GetPermissionCam() {
    TorchPermission::GetPermissionCam(*this);
}

void RouletteController::GameStart(bool isInit) {
    StartCoroutine(IELoadAmmo());
    if (!isInit)
        if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

engine::Coroutine RouletteController::IELoadAmmo() {
    isDie = false;
    Show(dauXoay, true);
    Show(dauXoayOneFrame, false);
    ammoAmouth = ammoStart;
    Show(btnReplay, false);
    // Both ends are included. With six chambers a draw of 4 fires on the third press, as
    // ammoAmouth goes 6, 5, 4; a draw of 1 fires on the sixth, so a round can't run out without a
    // shot.
    indexDie = engine::Random::RangeInclusive(1, ammoAmouth);
    Sfx(ReloadAmmoClip);
    Show(btnShoot, false);
    // Without a clip the wait is zero seconds.
    co_await engine::WaitForSeconds(LengthOf(ReloadAmmoClip));
    Show(dauXoay, false);
    Show(btnShoot, true);
    isShoot = false;
    Show(dauXoayOneFrame, true);
}

void RouletteController::OnClickShoot() {
    if (ShellCalls::IsGamePause() || isShoot) return;
    Shoot();
}

void RouletteController::Shoot() {
    if (isDie) return;
    Show(btnShoot, false);
    Sfx(clickClip);
    isShoot = true;
    // With nothing to animate, the outcome is settled at once.
    if (!hammer || !trigger) {
        engine::Debug::LogError("RouletteController: no hammer or trigger");
        Resolve();
        return;
    }
    const engine::Ref<RouletteController> self(this);
    engine::Transform* t = trigger->transform();
    engine::Tween::LocalRotate(t, {0, 0, -30}, kCockSeconds).OnComplete([self, t] {
        if (self && self->trigger) engine::Tween::LocalRotate(t, {0, 0, 0}, kCockSeconds);
    });
    engine::Transform* h = hammer->transform();
    engine::Tween::LocalRotate(h, {0, 0, 30}, kCockSeconds).OnComplete([self, h] {
        if (!self || !self->hammer) return;
        // The shot sounds 0.2 s after the press, when the hammer starts back; the flame follows in
        // Resolve 0.05 s later.
        if (self->indexDie == self->ammoAmouth) Sfx(self->clipShoot);
        engine::Tween::LocalRotate(h, {0, 0, 0}, kHammerBackSeconds).OnComplete([self] {
            if (self) self->Resolve();
        });
    });
}

void RouletteController::Resolve() {
    if (indexDie == ammoAmouth) {
        Show(fire, true);
        SetLight(lightValue);
        FlashLight::TurnOn();
        isDie = true;
        ShellCalls::Vibrate();
        StartCoroutine(IEDisFireGun());
    } else {
        // Lowered only after the comparison, so the hammer callback and Resolve judge the same
        // chamber.
        ammoAmouth -= 1;
        StartCoroutine(IEShootBool());
    }
    if (!isDie) isLeft = !isLeft;
    Show(dauXoayOneFrame, false);
    Show(dauXoayOneFrame, true);
    StartCoroutine(IECheck());
}

void RouletteController::SetLight(float intensity) {
    if (lightBG) lightBG->intensity = intensity;
}

// The animation clip's length sets how long the flame stays and when the shoot button returns.
float RouletteController::ShotPause() const {
    return clipGunShoot ? clipGunShoot->length : 0.f;
}

engine::Coroutine RouletteController::IEDisFireGun() {
    co_await engine::WaitForSeconds(ShotPause());
    Show(fire, false);
    SetLight(kLightIdle);
    FlashLight::TurnOff();
    Show(btnShoot, false);
    Show(btnReplay, true);
}

engine::Coroutine RouletteController::IEShootBool() {
    co_await engine::WaitForSeconds(ShotPause());
    Show(btnShoot, true);
}

engine::Coroutine RouletteController::IECheck() {
    co_await engine::WaitForSeconds(kTurnSeconds);
    engine::Debug::Log(isLeft ? "True" : "False");
    // isLeft was already flipped in Resolve: the first empty chamber makes it true and plays
    // kStateRight, the second plays kStateLeft.
    if (!isDie && gunAnim) gunAnim->Play(isLeft ? kStateRight : kStateLeft);
    // The shoot button may be back before this if clipGunShoot is shorter than 0.5 s; presses
    // until then are ignored.
    isShoot = false;
}

}  // namespace game
