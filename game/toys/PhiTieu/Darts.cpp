/*
 * Turns a flick on the dart into a flight and a score. Update reads the touch, ray-tests the dart
 * and, on a quick enough release, starts Throw, which moves the target to the aim point and tweens
 * the dart there. The end of the height tween calls Hit, which scores the target's position, not
 * the dart's, and starts ResetDart to restore the pose recorded by Start. isMove keeps new touches
 * out from the release until the reset.
 */
#include "game/toys/PhiTieu/Darts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

namespace {

struct Sector {
    float from, to;  // open interval of angles, degrees
    int score;
};
// Counter-clockwise from the left of the bull, as the angle is measured (x taken centre minus hit).
constexpr Sector kSectors[] = {{-8, 10, 11},     {10, 28, 14},     {28, 46, 9},     {46, 64, 12},    {64, 82, 5},
                               {82, 100, 20},    {100, 118, 1},    {118, 136, 18},  {136, 154, 4},   {154, 172, 13},
                               {-170, -152, 10}, {-152, -134, 15}, {-134, -116, 2}, {-116, -98, 17}, {-98, -80, 3},
                               {-80, -62, 19},   {-62, -44, 7},    {-44, -26, 16},  {-26, -8, 8}};
// This sector straddles the jump from 180 to -180, so no single from/to row could hold it and
// SectorOf tests it first.
constexpr int kSix = 6;  // above 172 or below -170

void Play(const std::shared_ptr<AudioClip>& clip) {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(clip, 1, 0.05f, 1, 0, false);
}

}  // namespace

void Darts::Start() {
    if (!darts) {
        Debug::LogWarning("Darts: no dart");
        return;
    }
    posInit = darts->transform()->position();
    rotateInit = darts->transform()->rotation();
}

Vector3 Darts::WorldAtZeroZ(const Vector3& screen) const {
    Vector3 p = teleCamera ? teleCamera->ScreenToWorldPoint(screen) : screen;
    p.z = 0;
    return p;
}

void Darts::Update() {
    if (ShellCalls::IsGamePause()) return;
    if (Input::touchCount() == 1 && !isMove) {
        const Touch touch = Input::GetTouch(0);
        inputOn = true;
        inputDown = touch.phase == TouchPhase::Began;
        inputTop = touch.phase == TouchPhase::Ended;
        inputPosition = {touch.position.x, touch.position.y, teleCamera ? teleCamera->transform()->position().z : 0};
    } else {
        inputOn = false;
    }

    if (inputDown && teleCamera) {
        RaycastHit hit;
        if (Physics::Raycast(teleCamera->ScreenPointToRay(inputPosition), hit, kRayLength, layerMask)) {
            touchInit = WorldAtZeroZ(inputPosition);
            timeTouch = 0;
            emotion = true;
        }
    }
    if (inputOn && emotion) timeTouch += Time::deltaTime;

    // inputTop keeps its value in frames without a single touch, so this block goes on running
    // after a release. Clearing emotion at its end keeps one release from throwing twice.
    if (inputTop) {
        if (!isLaunching && timeTouch < kMaxTouchSeconds && emotion) {
            postouchFinal = WorldAtZeroZ(inputPosition);
            delta = {touchInit.x - postouchFinal.x, touchInit.y - postouchFinal.y};
            if (postouchFinal.y - touchInit.y <= -1) {
                isMove = true;
                StartCoroutine(Throw());
            }
        }
        emotion = false;
    }
}

Coroutine Darts::Throw() {
    Play(launch);
    isLaunching = true;
    delta.x = std::clamp(delta.x, -3.f, 3.f);
    // The release test already asks for a run of at least 1, so runs of 1 to 6 map onto 0 to 5. A
    // run of 3.5 gives 2.5, and so an aim halfway between down and top.
    delta.y = std::clamp(delta.y, 1.f, 6.f) - 1;

    float flight = velocity;
    if (target && left && right && top && down) {
        Vector3 aim = target->position();
        // With markers at -2.1 and 2.1, a sideways run of 3 gives an aim at 2.1. It is measured
        // from x = 0, so the board has to be centred there.
        aim.x = delta.x * (right->position().x - left->position().x) / 6;
        aim.y = down->position().y + (top->position().y - down->position().y) * std::clamp(delta.y / 5, 0.f, 1.f);
        target->SetPosition(aim);
        // velocity is a duration in seconds. Up to a height of 2.17 m is 1; higher aims take
        // longer, for example 0.45 / 0.727 = 0.62 s at 3.1.
        const float m = std::clamp((aim.y - 2.17f) / -3.41f + 1, 0.5f, 1.f);
        flight = velocity / m;
    } else {
        Debug::LogWarning("Darts: no target or board extents to aim at");
    }

    co_await NextFrame();
    co_await NextFrame();

    if (darts && target) {
        if (trail) trail->emitting = true;
        Transform* t = darts->transform();
        const Vector3 aim = target->position();
        t->LookAt(aim);
        const Vector3 euler = t->eulerAngles();
        Tween::Rotate(t, {0, euler.y, euler.z}, flight);
        Tween::MoveZ(t, aim.z, flight);
        Tween::MoveX(t, aim.x, flight);
        Ref<Darts> self(this);
        const AnimationCurve curve = curveY;
        // Height has its own tween so that the curve bends the path while x and z run without it.
        // Its completion scores the throw, unless the component has gone by then.
        Tween::MoveY(t, aim.y, flight).SetEase([curve](float k) { return curve.Evaluate(k); }).OnComplete([self] {
            if (self) self->Hit();
        });
    } else {
        Hit();  // nothing to fly: score where the aim is, so the throw still ends
    }
    co_await WaitForSeconds(flight + 0.1);
    isLaunching = false;
}

int Darts::SectorOf(float hitAngle) {
    if (hitAngle > 172 || hitAngle < -170) return kSix;
    for (const Sector& s : kSectors)
        if (hitAngle > s.from && hitAngle < s.to) return s.score;
    return -1;
}

int Darts::ScoreFor(float hitDistance, float hitAngle) {
    const int s = SectorOf(hitAngle);
    if (s >= 0) sector_ = s;
    // Tested from the centre outwards; a distance equal to dis3, dis4, dis5 or dis6 falls through
    // to the single value. With the defaults, 1.2 at angle 91 is the treble 20 and scores 60.
    if (hitDistance < dis1) return 50;
    if (hitDistance < dis2) return 25;
    if (hitDistance > dis3 && hitDistance < dis4) return sector_ * 3;
    if (hitDistance > dis5 && hitDistance < dis6) return sector_ * 2;
    if (hitDistance > dis6) return 0;
    return sector_;
}

void Darts::Hit() {
    ShellCalls::SetRelax(1, true, 0.2f);
    Play(stranded);
    if (feather) feather->SetActive(true);

    const Vector3 aim = target ? target->position() : kZero3;
    const Vector3 hit{aim.x, aim.y, kBoardZ};
    const Vector3 centre = posCenter ? posCenter->position() : Vector3(0, 0, kBoardZ);
    if (!posCenter) Debug::LogWarning("Darts: no bull centre; scoring from the origin");
    distance = Distance(hit, centre);
    // With x mirrored, 0 degrees points left and 90 up: a hit 0.5 right of and 0.5 above the
    // centre gives atan2(0.5, -0.5) = 135, in the 18 sector.
    angle = std::atan2(hit.y - centre.y, centre.x - hit.x) * Mathf::Rad2Deg;
    score = ScoreFor(distance, angle);
    if (distance < dis1)
        if (auto* audio = AudioController::Instance()) audio->PlaySfx(clap, false, 0, false);

    if (txtScore) txtScore->text = std::to_string(score);
    ShellCalls::Vibrate();
    StartCoroutine(ResetDart());
}

Coroutine Darts::ResetDart() {
    co_await WaitForSeconds(1);
    if (trail) {
        trail->emitting = false;
        trail->Clear();
    }
    isMove = false;
    if (feather) feather->SetActive(false);
    if (darts) {
        // A tween still running would overwrite the rest pose on its next step, so they are killed
        // first.
        Tween::KillTweensOf(darts->transform());
        darts->transform()->SetPositionAndRotation(posInit, rotateInit);
    }
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

}  // namespace game
