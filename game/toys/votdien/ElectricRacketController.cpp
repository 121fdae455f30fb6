/*
 * A coroutine begun in Start waits timeSpawn seconds, spawns one mosquito and repeats. Start reads
 * posCam before that, because Spawn takes its edges from it. ElectricRacket calls SetScore and
 * PlayFlash for each kill.
 */
#include "game/toys/votdien/ElectricRacketController.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "game/toolkit/FlashLight.h"
#include "game/toolkit/TorchPermission.h"
#include "game/toys/votdien/Mosquito.h"

namespace game {

void ElectricRacketController::Start() {
    GetPermissionCam();
    if (cam)
        posCam = cam->ScreenToWorldPoint(
            {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height), 0});
    else
        engine::Debug::LogError("ElectricRacketController: no camera");
    StartCoroutine(SpawnRoutine());
}

void ElectricRacketController::GetPermissionCam() {
    TorchPermission::GetPermissionCam(*this);
}

engine::Coroutine ElectricRacketController::SpawnRoutine() {
    for (;;) {
        co_await engine::WaitForSeconds(timeSpawn);
        Spawn();
    }
}

void ElectricRacketController::Spawn() {
    const int side = engine::Random::RangeInclusive(0, 1);
    // posCam is the view's top right corner; with the camera centred on the origin, negating it
    // gives the opposite edges. Side 1 is the left one.
    const float x = side == 1 ? -posCam.x : posCam.x;
    const float y = engine::Random::Range(-posCam.y, posCam.y);
    if (!mosquitoPf) {
        engine::Debug::LogError("ElectricRacketController: no mosquito template");
        return;
    }
    engine::GameObject* copy =
        engine::Instantiate(mosquitoPf.get(), {x, y, 0}, mosquitoPf->transform()->rotation(), transform());
    // Set before SetActive, because Mosquito::Start reads the direction just once.
    if (auto* mosquito = copy->GetComponent<Mosquito>()) mosquito->isMoveRight = side == 1;
    copy->SetActive(true);
}

void ElectricRacketController::SetScore() {
    score += 1;
    if (txtScore) txtScore->text = std::to_string(score);
}

void ElectricRacketController::PlayFlash() {
    FlashLight::TurnOff();
    // Both delays count from this call: off now, on at 0.01 s, off again at 0.11 s.
    Invoke([] { FlashLight::TurnOn(); }, kFlashOffSeconds, true);
    Invoke([] { FlashLight::TurnOff(); }, kFlashOffSeconds + kFlashOnSeconds, true);
}

}  // namespace game
