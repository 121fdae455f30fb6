/*
 * Runs one reused ball through a cycle of throw, hit or miss, and return. Update steps the swipe
 * first and the colour wheel second; swipe.isMoved marks a ball that has been thrown, and
 * isSelectColor holds throws back while the panel is open. A throw starts the missCall_ timer; a
 * hit cancels it and starts respawnCall_ instead, and both timers lead to SpawnBall. The id of
 * each delayed call sits in a field where 0 means none is waiting, so every path that ends a call
 * must zero its field.
 */
#include "game/toys/BanSon/PaintThrowController.h"

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Collision.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

SwipeThrow::Settings PaintThrowController::ThrowSettings() {
    SwipeThrow::Settings s;
    s.pauseTest = false;
    s.timeGate = true;
    s.resetGate = false;
    s.thrownTest = SwipeThrow::ThrownTest::First;
    s.throwVector = &PaintThrowController::ThrowVector;
    return s;
}

void PaintThrowController::Start() {
    SpawnBall();
}

void PaintThrowController::Update() {
    UpdateThrow();
    UpdateColorWheel();
}

void PaintThrowController::UpdateThrow() {
    static const SwipeThrow::Settings settings = ThrowSettings();
    if (!swipe.Step(settings, ball.get(), swipe.isMoved || isSelectColor)) return;

    PlaySound(audioSwish);
    // Thrown aside, the ball never meets the wall: bring it back after a while.
    CancelCall(missCall_);
    Ref<PaintThrowController> self(this);
    missCall_ = Invoke(
        [self] {
            if (self) self->OnMissTimeOut();
        },
        timeOutMiss);
}

void PaintThrowController::UpdateColorWheel() {
    if (!isSelectColor || Input::touchCount() < 1) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        _startingPosition = touch.position.x;
        return;
    }
    if (touch.phase != TouchPhase::Moved) return;

    // Back at exactly the x where the touch began, the wheel rests and the ball takes the swatch's
    // colour.
    if (touch.position.x == _startingPosition) {
        if (colorBall && ImgColorSelected) colorBall->SetColor(ImgColorSelected->color);
        return;
    }
    // Speed depends on time, not on drag length: 200 degrees a second over a 0.02 s frame is 4
    // degrees. The side of the starting x sets only the direction.
    const float step = rotatespeed * Time::deltaTime;
    const float degrees = touch.position.x < _startingPosition ? -step : step;
    const Vector3 axis(0, 0, -1);
    if (ImgRotate) ImgRotate->transform()->Rotate(axis, degrees);
    if (ImgColorRotate) {
        ImgColorRotate->transform()->Rotate(axis, degrees);
        // The wheel's z angle is the hue: 120 degrees gives 120 / 360 = 1/3, pure green.
        const Color picked = Color::HSVToRGB(ImgColorRotate->transform()->eulerAngles().z / 360.f, 1, 1);
        if (ImgColorSelected) ImgColorSelected->color = picked;
        if (colorBall) colorBall->SetColor(picked);
    }
}

void PaintThrowController::SpawnBall() {
    // Drawn one by one: the order of the three draws is part of the seeded outcome.
    const float h = Random::Value();
    const float s = Random::Value();
    const float v = Random::Value();
    if (colorBall) colorBall->SetColor(Color::HSVToRGB(h, s, v));

    countBall += 1;
    if (!ball) return;
    ball->SetPosition(kBallSpawn);
    // False on the first call from Start, so the ball is only placed. After a throw the old speed
    // and spin must be cleared, or the returned ball would carry them on, and a ball switched off
    // by a hit must be switched on again.
    if (swipe.isMoved) {
        ball->SetVelocity(kZero3);
        ball->SetAngularVelocity(kZero3);
        ball->gameObject()->SetActive(true);
        swipe.isMoved = false;
    }
}

void PaintThrowController::OnCollisionEnter(const Collision& collision) {
    // One hit, one splash, one new ball: a second contact of the same ball (or one
    // queued in the same step) waits for the ball that hit to come back.
    if (respawnPending()) return;
    GameObject* other = collision.transform ? collision.transform->gameObject() : collision.gameObject;
    if (!other) return;

    // Splash
    if (Splash) {
        // The splash takes the ball's x and y, but a fixed z just in front of the wall's face.
        const Vector3 at = other->transform()->position();
        GameObject* copy = Instantiate(Splash.get(), Vector3(at.x, at.y, kSplashZ), Splash->transform()->rotation());
        // Raised before use, so the first splash gets order 11 and each later one is drawn over
        // those before it.
        posZSplash += 1;
        copy->transform()->SetParent(transform(), true);
        if (auto* sprite = copy->GetComponent<SpriteRenderer>()) {
            sprite->sortingOrder = posZSplash;
            // The colour is taken now, because SpawnBall repaints the shared material a second
            // later.
            if (colorBall) sprite->color = colorBall->color();
        }
        copy->SetActive(true);
        splashs.push_back(copy);
    }

    other->SetActive(false);

    ShellCalls::Vibrate();
    PlaySound(audioSplash);
    ShellCalls::SetRelax(1, true, 0.2f);

    CancelCall(missCall_);
    Ref<PaintThrowController> self(this);
    respawnCall_ = Invoke(
        [self] {
            if (self) self->Respawn();
        },
        kRespawnDelay);
}

void PaintThrowController::Respawn() {
    // Cleared first, so that respawnPending() turns false and the next ball's hit counts.
    respawnCall_ = 0;
    // Makes SpawnBall take its full reset branch, whatever state the flag was left in.
    swipe.isMoved = true;
    SpawnBall();
}

void PaintThrowController::OnMissTimeOut() {
    missCall_ = 0;
    // A hit already has its own return waiting, and a ball that is not moved is back in hand.
    if (respawnPending() || !swipe.isMoved) return;
    if (ball) ball->gameObject()->SetActive(false);
    SpawnBall();
}

void PaintThrowController::OnClickShowSelectColor() {
    if (BtnShowSelectColor) BtnShowSelectColor->SetActive(false);
    // A close just before must not unblock throws while the panel is open again.
    CancelCall(closePanelCall_);
    isSelectColor = true;
    if (panelSelectColor) panelSelectColor->SetActive(true);
}

void PaintThrowController::OnClickHideSelectColor() {
    if (BtnShowSelectColor) BtnShowSelectColor->SetActive(true);
    if (panelSelectColor) panelSelectColor->SetActive(false);
    // The tap that closes the panel must not start a throw.
    CancelCall(closePanelCall_);
    Ref<PaintThrowController> self(this);
    // A second close within the half second restarts the wait, since the earlier call was
    // cancelled above.
    closePanelCall_ = Invoke(
        [self] {
            if (!self) return;
            self->isSelectColor = false;
            self->closePanelCall_ = 0;
        },
        kReopenThrowDelay);
}

void PaintThrowController::OnClickClearSplash() {
    for (auto& splash : splashs)
        if (splash) Destroy(splash.get());
    splashs.clear();
}

void PaintThrowController::HideSplash() {
    // Swaps the two backgrounds and leaves the splash list alone: the first call hides Bg, shows
    // BgTrans and sets isShowBg to true.
    const bool wasShown = isShowBg;
    isShowBg = !isShowBg;
    if (Bg) Bg->SetActive(wasShown);
    if (BgTrans) BgTrans->SetActive(!wasShown);
}

void PaintThrowController::CancelCall(int& id) {
    if (id != 0) CancelInvoke(id);  // id 0 would cancel every call of the component
    id = 0;
}

void PaintThrowController::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(clip, 1, 0.1f, 1, 0, false);
}

}  // namespace game
