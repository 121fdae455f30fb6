#pragma once
// Revolver roulette: one bullet in six chambers. Each press cocks the hammer and pulls
// the trigger; an empty chamber clicks and the gun swings to the other side, the loaded
// one fires with the flame, a bright light, the torch and a pulse, then only the replay
// button is left.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"

namespace game {

class RouletteController : public engine::Component {
public:
    static constexpr const char* kStateRight = "GunPos_Roulette_Right";
    static constexpr const char* kStateLeft = "GunPos_Roulette_Left";
    static constexpr float kCockSeconds = 0.2f;
    static constexpr float kHammerBackSeconds = 0.05f;
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kLightIdle = 1.5f;

    engine::Ref<engine::GameObject> fire;
    engine::Ref<engine::GameObject> hammer;
    engine::Ref<engine::GameObject> trigger;
    engine::Ref<engine::GameObject> btnShoot;
    engine::Ref<engine::GameObject> btnReplay;
    engine::Ref<engine::GameObject> dauXoay;
    engine::Ref<engine::GameObject> dauXoayOneFrame;
    std::shared_ptr<engine::AnimationClip> clipGunShoot;
    std::shared_ptr<engine::AudioClip> clipShoot;
    std::shared_ptr<engine::AudioClip> ReloadAmmoClip;
    std::shared_ptr<engine::AudioClip> clickClip;
    bool isShoot = false;
    bool isDie = false;
    bool isLeft = false;
    std::vector<engine::Ref<engine::GameObject>> Boxs;
    std::vector<engine::Ref<engine::GameObject>> PosBoxs;
    int ammoAmouth = 6;
    int ammoStart = 0;
    engine::Ref<engine::Light> lightBG;
    float lightValue = 3;
    int indexDie = 0;
    engine::Ref<engine::Animator> gunAnim;

    void Start() override;
    void OnApplicationQuit() override;
    void GameStart(bool isInit);
    void OnClickShoot();
    void Shoot();
    void GetPermissionCam();

private:
    void Resolve();
    void SetLight(float intensity);
    float ShotPause() const;
    engine::Coroutine IELoadAmmo();
    engine::Coroutine IEDisFireGun();
    engine::Coroutine IEShootBool();
    engine::Coroutine IECheck();
};

}  // namespace game
