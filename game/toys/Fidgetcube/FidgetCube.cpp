/*
 * Works the cube's gadgets in two patterns. Buttons, ball, switch and gears respond within a
 * single call that moves a part and plays a clip. Joystick, dial and pad expect an enter, keep,
 * leave order: enter sets a flag, keep drives an audio source's volume while the flag is set, and
 * leave silences the source and clears the flag. Textures take their own path: the picker calls
 * back into ApplyTexture, and the offer, checked in each unpaused frame, reaches the picker
 * through OnEarned.
 */
#include "game/toys/Fidgetcube/FidgetCube.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

namespace {

void Tick() {
    ShellCalls::SetRelax(1, true, 0.2f);
}

void Click(const std::shared_ptr<AudioClip>& clip) {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(clip, false, 0, false);
}

void OnChannel(const std::shared_ptr<AudioClip>& clip, float randomPitch, float volume) {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(clip, 1, randomPitch, volume, 1, true);
}

}  // namespace

void FidgetCube::Start() {
    if (!picker) {
        Debug::LogWarning("FidgetCube: no item picker");
        return;
    }
    // The icons and the callback must be in place before Begin, or the starting item would have no
    // way to reach ApplyTexture.
    picker->iconRewards = iconRewards;
    picker->onApply = [self = Ref<FidgetCube>(this)](int id) {
        if (self) self->ApplyTexture(id);
    };
    picker->Begin();  // hides the unlocked items' locks, then item 0
}

void FidgetCube::Update() {
    if (ShellCalls::IsGamePause()) return;
    CheckOffer();
}

void FidgetCube::CheckOffer() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<FidgetCube> self(this);
    offer->CheckModelOfferBuyTime(
        iconRewards, nullptr,
        [self](int id) {
            if (self) self->OnEarned(id);
        },
        0);
}

void FidgetCube::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void FidgetCube::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

// The shared material itself: every cube drawn with it shows the new texture.
void FidgetCube::ApplyTexture(int id) {
    // A bad id leaves the current texture in place.
    if (id < 0 || id >= static_cast<int>(texture2Ds.size()) || !materialeFid) {
        Debug::LogWarning(Cat("FidgetCube: no texture ", id));
        return;
    }
    materialeFid->SetMainTexture(texture2Ds[static_cast<size_t>(id)]);
}

// Starts a down-and-up stroke. The isBottoneAnimating flag stays set until the upward move ends,
// and presses in between are ignored. Both moves are relative to the current height, so a second
// press halfway down would make the button rest at a different height afterwards.
void FidgetCube::PremiBottone(int tasto) {
    if (tasto < 0 || tasto >= kButtons || !buttons[static_cast<size_t>(tasto)]) {
        Debug::LogWarning(Cat("FidgetCube: no button ", tasto));
        return;
    }
    const auto k = static_cast<size_t>(tasto);
    if (isBottoneAnimating[k]) return;
    ShellCalls::Vibrate();
    isBottoneAnimating[k] = true;
    Transform* button = buttons[k].get();
    Ref<FidgetCube> self(this);
    // The duration is a number of frames times the current frame time: 4 frames at 1/60 s give
    // about 0.067 s.
    Tween::LocalMoveY(button, button->localPosition.y - rientranzaBottoni, velocityButton * Time::deltaTime)
        .SetEase(Ease::InOutSine)
        .OnComplete([self, tasto] {
            if (self) self->RilasciaBottone(tasto);
        });
    Click(suonoBottone);
    Tick();
}

void FidgetCube::RilasciaBottone(int tasto) {
    const auto k = static_cast<size_t>(tasto);
    if (tasto < 0 || tasto >= kButtons || !buttons[k]) return;
    Transform* button = buttons[k].get();
    Ref<FidgetCube> self(this);
    // Runs when the downward move has ended, so adding the same travel restores the rest height:
    // from 0 down to -0.2, then back to 0.
    Tween::LocalMoveY(button, button->localPosition.y + rientranzaBottoni, velocityButton * Time::deltaTime)
        .OnComplete([self, k] {
            if (self) self->isBottoneAnimating[k] = false;
        });
}

void FidgetCube::GiraSfera(const Tocco& t) {
    if (!sfera || !sferaY) return;
    const float dt = Time::deltaTime;
    // Sideways drag turns sfera and vertical drag turns sferaY, but both pivot on sfera's
    // position, which keeps the two parts concentric.
    sfera->RotateAround(sfera->position(), {0, 1, 0}, t.delta.x * velocitaRotazioneSferaY * dt);
    sferaY->RotateAround(sfera->position(), {1, 0, 0}, t.delta.y * velocitaRotazioneSferaX * dt);
    ShellCalls::Vibrate();
    // Loudness follows the drag: a delta of length 0.002 asks for 0.4, and a motionless finger
    // asks for 0.
    OnChannel(suonoSfera, 0.05f, Magnitude(t.delta) * 200);
    Tick();
}

void FidgetCube::GiraRele(const Tocco&) {
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->StopSFX();
}

void FidgetCube::AzionaInterruttore() {
    // The state flips first, so everything below reads the new value. Exactly one of the two touch
    // areas is then enabled. From the initial on state, the first call enables the Su collider,
    // disables the Giu one and swings the lever to -40.
    interruttoreAcceso = !interruttoreAcceso;
    if (boxColliderInterruttoreGiu) boxColliderInterruttoreGiu->SetEnabled(interruttoreAcceso);
    if (boxColliderInterruttoreSu) boxColliderInterruttoreSu->SetEnabled(!interruttoreAcceso);
    Click(suonoInterrutore);
    ShellCalls::Vibrate();
    if (battat)
        Tween::LocalRotate(battat.get(), {0, 0, interruttoreAcceso ? 0.f : kLeverOff}, velocitaInterruttore)
            .SetEase(Ease::OutBounce);
    Tick();
}

void FidgetCube::PrendiIngranaggio(int val) {
    ingranaggioAttivo = val;
}

// Turns the gear last chosen by PrendiIngranaggio, so that call has to come first; until then
// index 0 is used. An index with no gear only skips the motion, while pulse, sound and tick still
// follow.
void FidgetCube::GiraIngranaggio(const Tocco& t) {
    if (ingranaggioAttivo < 0 || ingranaggioAttivo >= static_cast<int>(ingranaggi.size()) ||
        !ingranaggi[static_cast<size_t>(ingranaggioAttivo)]) {
        Debug::LogWarning(Cat("FidgetCube: no gear ", ingranaggioAttivo));
    } else {
        Transform* gear = ingranaggi[static_cast<size_t>(ingranaggioAttivo)].get();
        // The axis is the gear's own right, so each gear spins correctly whichever way its face is
        // turned.
        gear->RotateAround(gear->position(), gear->right(), t.delta.y * velocitaIngranaggio * Time::deltaTime);
    }
    ShellCalls::Vibrate();
    OnChannel(suonoIngranaggio, 0.08f, 1);
    Tick();
}

void FidgetCube::KeepLoop(bool touched, AudioSource* source, const Tocco& t) {
    if (!touched) return;
    // The volume is set from the finger's speed first and overridden with 0 below if the finger
    // has left the part. A length of 0.003 gives 0.6. A finger resting on the part is silent but
    // still earns ticks.
    if (source) source->SetVolume(Magnitude(t.delta) * 200);
    if (t.isOnGameObject)
        Tick();
    else if (source)
        source->SetVolume(0);
}

void FidgetCube::EntraJoystick() {
    joystickToccato = true;
}

void FidgetCube::KeepJoystick(const Tocco& t) {
    KeepLoop(joystickToccato, audioSourceJoystick.get(), t);
}

void FidgetCube::GiraJoystick(const Tocco& t) {
    if (!t.isOnGameObject || !joystick || !centroJoystick) return;
    // d points from the finger towards the centre, and LookAt then receives it scaled to
    // inclinazioneJoystick, 0.3 by default.
    const Vector3 d = Normalized(centroJoystick->position() - t.posizioneWorld);  // zero when too short
    joystick->LookAt(d * inclinazioneJoystick, centroJoystick->up());
    ShellCalls::Vibrate();
}

void FidgetCube::LasciaJoystick() {
    // The source is silenced here because KeepLoop returns at once when the flag is clear, which
    // would leave the last volume sounding.
    if (audioSourceJoystick) audioSourceJoystick->SetVolume(0);
    if (joystick && centroJoystick) joystick->LookAt(centroJoystick->position(), -centroJoystick->up());
    joystickToccato = false;
}

void FidgetCube::EntraGirello() {
    girelloToccato = true;
}

void FidgetCube::KeepGirello(const Tocco& t) {
    KeepLoop(girelloToccato, audioSourceGirello.get(), t);
}

float FidgetCube::AngoloFirmato(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return SignedAngle(from, to, axis);  // a zero cross product counts as positive
}

void FidgetCube::GiraGirello(const Tocco& t) {
    if (!t.isOnGameObject || !girello || !centroGirello) return;
    // The angle is measured afresh from the centre's up direction to the finger, not added up from
    // drags, so no error builds up. A finger straight along up gives 0, and one a quarter turn
    // away gives 90 or -90 depending on the side.
    const float a =
        AngoloFirmato(centroGirello->up(), t.posizioneWorld - centroGirello->position(), centroGirello->forward());
    angoloGirello = a;
    girello->SetLocalEulerAngles({0, 0, a});
    ShellCalls::Vibrate();
}

void FidgetCube::LasciaGirello() {
    if (audioSourceGirello) audioSourceGirello->SetVolume(0);
    girelloToccato = false;
}

// Gives only the pulse; the pad's sound and relax ticks come from KeepBreathe.
void FidgetCube::Breathe(const Tocco& t) {
    if (t.isOnGameObject) ShellCalls::Vibrate();
}

void FidgetCube::EntraBreathe() {
    breatheToccato = true;
}

void FidgetCube::KeepBreathe(const Tocco& t) {
    KeepLoop(breatheToccato, audioSourceBreathe.get(), t);
}

void FidgetCube::LasciaBreathe() {
    if (audioSourceBreathe) audioSourceBreathe->SetVolume(0);
    breatheToccato = false;
}

void FidgetCube::Prova() {
    Debug::Log("ok");
}

}  // namespace game
