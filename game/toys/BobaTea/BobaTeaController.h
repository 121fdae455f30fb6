#pragma once
// The boba tea: the tea pours in, keeps its surface level while the phone tilts, and is
// drunk at the straw's tip; toppings from a panel tumble toward the real-world down and
// are swallowed at the tip. Cups and toppings are picked from two sliding panels, the
// locked ones by video (two item pickers), and the item offer proposes them by time.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/Singleton.h"
#include "game/toys/BobaTea/BGBobaTea.h"

namespace game {

class ItemPicker;

class BobaTeaController : public Singleton<BobaTeaController> {
public:
    static constexpr bool kCreateWhenMissing = false;  // belongs to its toy
    static constexpr const char* kCupMode = "CupTea";
    static constexpr const char* kToppingMode = "Topping";
    static constexpr float kPanelHiddenY = 1380;
    static constexpr float kPanelSeconds = 0.2f;
    static constexpr double kSpawnSpacingSeconds = 0.5;
    static constexpr float kNoticeRise = 150;
    static constexpr float kNoticeRiseSeconds = 1;
    static constexpr float kNoticeFadeSeconds = 1.5f;
    static constexpr float kStillAcceleration = 0.2f;

    std::vector<engine::Ref<engine::GameObject>> iconCupTeaRewards;
    std::vector<engine::Ref<engine::GameObject>> iconToppingRewards;
    std::vector<engine::Ref<engine::Rigidbody2D>> topPingRigids;
    std::vector<engine::Ref<engine::GameObject>> posColliders, boxColliders;
    std::vector<engine::Ref<engine::GameObject>> toppingPfs;
    engine::Ref<engine::GameObject> waterRotate;
    engine::Ref<engine::GameObject> btnReset;
    engine::Ref<engine::GameObject> fullToppingPf;
    bool isRotateWater = false;
    bool isToppingSpawn = false;
    std::vector<BGBobaTea> bGBobaTeas;
    float waterSizeY = 9;
    float forceRb = 50;
    float rotationSpeed = 1;
    engine::Ref<engine::SpriteRenderer> waterSurface, inWater;
    engine::Ref<engine::Transform> posSpawnTopping;
    std::shared_ptr<engine::AudioClip> clipInitWater, clipToppingInit, clipComplete;
    int countTopping = 0;
    int toppingMax = 20;
    engine::Ref<engine::RectTransform> scrollTopping, scrollCupTea;
    bool isTpShow = true, isCupShow = true;

    // The two pickers: cups ("CupTea") and toppings ("Topping").
    engine::Ref<ItemPicker> cupPicker, toppingPicker;

    void Start() override;
    void InitCup(int id);
    void InitGame();
    void InitTopPing(int id);
    void LateUpdate() override;
    void FixedUpdate() override;
    void Update() override;
    void SetTopping(int n);
    void OnClickShowTopping();
    void OnClickShowCupTea();
    void CompleteTea();

private:
    void ApplyCup(int id);
    void AddTopping(int id);
    void ShowCupFull();
    void StopOwnTweens();
    engine::Transform* TeaBody() const;
    engine::Coroutine ToppingSpacing();
};

}  // namespace game
