#pragma once
// The money gun: while a finger is down the gun follows it (in the plane z 0) and fires
// a banknote every timeShoot seconds with the cash sound looping; a drag on the gun
// turns it. The gun's texture is the toy's item; the item offer runs on play time.
// Under the shell's pause nothing runs, so a sound already playing goes on.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/RegisteredSingleton.h"
#include "game/toolkit/Tocco.h"

namespace game {

class ShootMoneyController : public RegisteredSingleton<ShootMoneyController> {
public:
    float velocitaRotazioneY = 0;
    float velocitaRotazioneX = 0;
    float ratio = 0;      // screen height / screen width, whole-number division
    bool isMove = false;  // never read
    bool isShoot = false;
    engine::Ref<engine::Transform> gun;
    engine::Ref<engine::Transform> posShoot;
    engine::Ref<engine::Transform> posOrigin;
    engine::Ref<engine::Camera> cam;
    engine::Vector3 posGun{0, 0, 0};
    engine::Ref<engine::GameObject> dollaPf;
    float timeShoot = 0;
    float speedDollar = 0;
    float speedMoveGun = 0;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;
    std::vector<std::shared_ptr<engine::Texture2D>> texture2Ds;
    std::shared_ptr<engine::Material> materialGun;
    engine::Ref<engine::AudioSource> audioShootMoney;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_BANTIEN", no mode text)

    static float Ratio(int screenWidth, int screenHeight);

    void Start() override;
    void Update() override;

    void InitItem(int id);
    void OnEarned(int id);
    void SetIsMove(bool move) { isMove = move; }
    void ShootDollar();
    void Rotate(const Tocco& tocco);

    // The banknote fired last (the copy the routine made).
    const engine::Ref<engine::GameObject>& lastDollar() const { return lastDollar_; }

private:
    void CheckOffer();
    bool TouchDown() const;
    void FollowFinger();
    void ApplyTexture(int id);
    engine::Coroutine ShootRoutine();

    engine::Ref<engine::GameObject> lastDollar_;
};

}  // namespace game
