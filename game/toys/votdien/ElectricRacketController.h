#pragma once
// The mosquito racket's controller: a mosquito from a side edge every timeSpawn seconds,
// the score of kills, and the torch blink of each kill.
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/UIText.h"

namespace game {

class ElectricRacketController : public engine::Component {
public:
    static constexpr double kFlashOffSeconds = 0.01;
    static constexpr double kFlashOnSeconds = 0.1;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::GameObject> mosquitoPf;
    float timeSpawn = 1;
    engine::Vector3 posCam{0, 0, 0};
    int score = 0;
    engine::Ref<engine::UIText> txtScore;

    void Start() override;
    void SetScore();
    void PlayFlash();
    void GetPermissionCam();

private:
    engine::Coroutine SpawnRoutine();
    void Spawn();
};

}  // namespace game
