/*
 * Switches between the home screen and the toy objects. CreaScena destroys the running toy, then
 * either shows the home screen or goes on to LoadSceneGame, which counts the start and may put an
 * interstitial before CreateScene. CreateScene hides the home screen and asks the registry for the
 * toy, which it keeps in scenaAttiva. The sound and vibration switches are stored in the player
 * preferences and read back at the start.
 */
#include "game/shell/Controller.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/render/AppSettings.h"
#include "engine/tween/Tween.h"
#include "game/shell/AdsController.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/FlashLight.h"
#include "game/toys/ToyRegistry.h"

// The physics worlds join the engine separately; until both are in, the return home
// resets whichever gravity this build has.
#if __has_include("engine/physics2d/Physics2D.h")
#include "engine/physics2d/Physics2D.h"
#define TOYBOX_HAS_PHYSICS2D 1
#endif
#if __has_include("engine/physics3d/Physics.h")
#include "engine/physics3d/Physics.h"
#define TOYBOX_HAS_PHYSICS3D 1
#endif

namespace game {

namespace {

// A setting that was never saved counts as on; a stored value other than 1 counts as off.
bool PrefBool(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 1) == 1;
}

void Show(const engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void Controller::Start() {
    engine::Tween::KillAll();
    engine::AppSettings::targetFrameRate = 240;
    countHome = 0;
    engine::Input::SetMultiTouchEnabled(true);
    volume = PrefBool("volume");
    vibrazione = PrefBool("vibrazione");
    ShowVolume();
    ShowVibration();
}

void Controller::CreaScena(const std::string& id) {
    FlashLight::TurnOff();
    // The running toy is given up on each path below, the home screen and an unknown id included.
    if (scenaAttiva) engine::Destroy(scenaAttiva);
    auto* home = HovantaController::Instance();
    if (id != kMenu && !ToyRegistry::Has(id)) {
        // A catalogue id this build has no toy for: found before any counter, event or
        // interstitial, so nothing counts it as a visit.
        engine::Debug::LogWarning("No toy object for " + id + "; back to the home screen");
        if (home) {
            // Reset by hand, because this path passes through neither SetGameStart nor
            // CloseMissingToy.
            home->nameToySelect = kMenu;
            home->isGamePause = false;
        }
        ShowHome(home);
        return;
    }
    if (id != kMenu) {
        if (home) home->isFavourite = false;
        LoadSceneGame(id);
        return;
    }
    ShowHome(home);
}

void Controller::ShowHome(HovantaController* home) {
    // Multi-touch and gravity are global settings that outlive a toy object, so both are put back
    // here before the next toy opens.
    engine::Input::SetMultiTouchEnabled(true);
    Show(menu, true);
    Show(opzioni, false);
    ResetGravity();
    if (home) home->HideAllPopUp();
    if (auto* audio = AudioController::Instance()) audio->StopAndStartSFX(false);
    if (home)
        if (auto* carousel = home->featureBannerControl.get()) {
            // Undoes the freeze set by CreateScene, and starts the wait from zero so the carousel
            // doesn't step as soon as it is seen.
            carousel->isNotMove = false;
            carousel->timeSwipe = 0;
        }
}

void Controller::LoadSceneGame(const std::string& id) {
    if (auto* home = HovantaController::Instance()) home->SetGameStart(id);
    countStartToy += 1;
    if (auto* audio = AudioController::Instance()) audio->StopAndStartMusic(false);
    auto* remote = FirebaseController::Instance();
    const int startToyCount = remote ? remote->configAds.StartToyCount : 0;
    auto* ads = AdsController::Instance();
    // With a StartToyCount of 3, the first two starts open the toy directly and the third asks for
    // an interstitial. Without the remote object the limit is 0, so each start asks for one as
    // long as the ads object exists.
    if (countStartToy < startToyCount || !ads) {
        CreateScene(id);
        return;
    }
    engine::Ref<Controller> self(this);
    // Both callbacks build the toy, so a failed ad doesn't block the player. Only the first one
    // clears the counter; after an error it keeps its value and the next start asks again. They
    // hold a checked reference because this object may be gone by the time the ad answers.
    ads->ShowInterstitial(
        [self, id] {
            if (!self) return;
            self->CreateScene(id);
            self->countStartToy = 0;
        },
        [self, id] {
            if (self) self->CreateScene(id);
        });
}

void Controller::CreateScene(const std::string& id) {
    auto* home = HovantaController::Instance();
    if (home)
        if (auto* carousel = home->featureBannerControl.get()) {
            carousel->timeSwipe = 0;
            carousel->isNotMove = true;
        }
    Show(opzioni, true);
    Show(menu, false);
    // Logged before the toy is created, so a start whose creation fails is in the event too.
    FirebaseController::FASetEvent("level_start_id", {{"source", id}});
    scenaAttiva = ToyRegistry::Create(id);
    if (scenaAttiva) return;
    // A catalogue id this build has no toy for: back home as if the toy had closed.
    engine::Debug::LogWarning("No toy object for " + id + "; back to the home screen");
    // Unlike the check in CreaScena, this point comes after the start was counted and logged and
    // the home screen hidden, so the home object closes the visit.
    if (home) home->CloseMissingToy();
}

void Controller::OnBtnRandomClick() {
    auto* home = HovantaController::Instance();
    if (!home) return;
    std::string id = home->GetRandomGameAndToy();
    // An empty id means there was no pick, and the present screen stays.
    if (!id.empty()) CreaScena(id);
}

void Controller::ToggleVolume() {
    volume = !volume;
    ShowVolume();
    // Saved as 1 or 0, the form PrefBool reads at the next start.
    engine::PlayerPrefs::SetInt("volume", volume ? 1 : 0);
}

void Controller::ToggleVibrazione() {
    vibrazione = !vibrazione;
    ShowVibration();
    engine::PlayerPrefs::SetInt("vibrazione", vibrazione ? 1 : 0);
}

void Controller::ShowVolume() {
    if (auto* image = spriteVolume.get()) image->sprite = volume ? volumOn : volumOff;
    // Set even when there is no sprite to change, so the sound follows the setting without the
    // icon.
    engine::AudioListener::volume = volume ? 1.f : 0.f;
}

void Controller::ShowVibration() {
    Show(iconVibOn.get(), vibrazione);
    Show(iconVibOff.get(), !vibrazione);
}

void Controller::ResetGravity() {
#ifdef TOYBOX_HAS_PHYSICS2D
    engine::Physics2D::SetGravity({0, -9.81f});
#endif
#ifdef TOYBOX_HAS_PHYSICS3D
    engine::Physics::gravity = {0, -9.81f, 0};
#endif
}

}  // namespace game
