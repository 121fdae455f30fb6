#include "game/toys/Spin/Spinner.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

namespace {

// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
float UnsignedAngle(const Vector3& a, const Vector3& b) {
    const double lengths = static_cast<double>(Magnitude(a)) * Magnitude(b);
    if (lengths < 1e-15) return 0;
    const double c = std::clamp(static_cast<double>(Dot(a, b)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
}

}  // namespace

float Spinner::Angle360(const Vector3& from, const Vector3& to, const Vector3& right) {
    const float angle = UnsignedAngle(from, to);
    const double lengths = static_cast<double>(Magnitude(to)) * Magnitude(right);
    if (lengths >= 1e-15 && UnsignedAngle(to, right) > 90) return 360 - angle;
    return angle;
}

void Spinner::Start() {
    teleCamera = Camera::main();
    if (!picker) {
        Debug::LogWarning("Spinner: no item picker");
        return;
    }
    picker->iconRewards = iconRewards;
    picker->onApply = [self = Ref<Spinner>(this)](int id) {
        if (self) self->ShowSprite(id);
    };
    picker->Begin();  // hides the unlocked items' locks, then item 0
}

void Spinner::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void Spinner::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void Spinner::ShowSprite(int id) {
    if (id >= 0 && id < static_cast<int>(sprites.size()))
        if (auto* renderer = gameObject()->GetComponent<SpriteRenderer>()) renderer->sprite = sprites[id];
    angoloInerzia = 0;  // a new spinner starts still
}

void Spinner::Update() {
    if (ShellCalls::IsGamePause()) return;  // frozen in place under the shell's popups
    CheckOffer();
    ReadInput();
    if (inputGiu) Grab();
    if (inputOn) Drag();
    if (inputSu && premuto) Release();
    FreeSpin();
    angoloLastFrame = angoloCorrente;
    SoundAndRelax();
}

void Spinner::CheckOffer() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<Spinner> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards,
        [self] {
            if (self) self->angoloInerzia = 0;  // the spinner stops when the offer shows
        },
        [self](int id) {
            if (self) self->OnEarned(id);
        },
        0);
}

void Spinner::ReadInput() {
    if (Input::touchCount() != 1) {
        inputOn = false;  // the phase flags keep the last single touch's values
        return;
    }
    const Touch touch = Input::GetTouch(0);
    inputOn = true;
    inputGiu = touch.phase == TouchPhase::Began;
    inputSu = touch.phase == TouchPhase::Ended;
    inputPosition = {touch.position.x, touch.position.y, 0};
    liftedStill_ = inputSu && touch.deltaPosition.x == 0 && touch.deltaPosition.y == 0;
}

float Spinner::FingerAngle(const Vector3& worldPoint) const {
    Vector3 offset = worldPoint;
    offset.z = 0;
    if (spinner) offset = offset - spinner->position();
    return Angle360(kUp, offset, kRight);
}

void Spinner::Grab() {
    if (!teleCamera) return;
    RaycastHit hit;
    if (!Physics::Raycast(teleCamera->ScreenPointToRay(inputPosition), hit, kRayLength, layerMask)) return;
    if (std::fabs(angoloInerzia) > kRestSpeed) {
        toccato = true;  // too fast to stop at once: it keeps spinning
    } else {
        premuto = true;
        angoloInerzia = 0;
    }
    angoloLastFrame = FingerAngle(hit.point);
}

void Spinner::Drag() {
    if (toccato) {
        timerToccato += Time::deltaTime;
        if (timerToccato > sogliaToccato) {
            timerToccato = 0;
            premuto = true;
            toccato = false;
            angoloInerzia = 0;
            // The grab starts where the finger is now, not at a stale angle, so the
            // spinner doesn't jump when the rest turns into a grab.
            if (teleCamera) angoloLastFrame = FingerAngle(teleCamera->ScreenToWorldPoint(inputPosition));
        }
    }
    // Our input reports the lift a frame after the finger's last move, without movement:
    // that frame keeps the last move's step, so a flick spins.
    if (premuto && teleCamera && !liftedStill_) {
        angoloCorrente = FingerAngle(teleCamera->ScreenToWorldPoint(inputPosition));
        // Wrapped, so a finger crossing straight up (359 -> 1) is a small step, not -358.
        deltaAngolo = Mathf::DeltaAngle(angoloLastFrame, angoloCorrente);
        if (spinner) spinner->Rotate(kForward, -deltaAngolo, Space::Self);  // clockwise finger, clockwise spin
    }
}

void Spinner::Release() {
    premuto = false;
    Debug::Logf(deltaAngolo);
    if (myAudio) myAudio->Play();
    const float bound = std::fabs(clampInerzia);  // a negative bound would break the clamp
    angoloInerzia = std::clamp(deltaAngolo * modificatoreInerzia, -bound, bound);
}

void Spinner::FreeSpin() {
    if (angoloInerzia == 0) return;
    if (spinner) spinner->Rotate(kForward, -angoloInerzia, Space::Self);
    if (std::fabs(angoloInerzia) > kStopSpeed) {
        // Stops at zero rather than overshooting to the other side and back for ever.
        const float step = Time::deltaTime * coefficenteFrenata;
        angoloInerzia = angoloInerzia > 0 ? std::max(0.f, angoloInerzia - step) : std::min(0.f, angoloInerzia + step);
    } else {
        angoloInerzia = 0;
    }
}

void Spinner::SoundAndRelax() {
    const float volume = clampInerzia > 0 ? std::fabs(angoloInerzia) / clampInerzia : 0;
    if (myAudio) myAudio->SetVolume(volume);
    if (volume <= 0) return;  // the timer keeps its value while the spinner stands
    timerRotate += Time::deltaTime;
    if (timerRotate >= kRelaxSeconds) {
        timerRotate = 0;
        ShellCalls::SetRelax(1, true, 0.2f);
    }
}

}  // namespace game
