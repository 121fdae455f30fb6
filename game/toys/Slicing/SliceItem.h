#pragma once
// One food item on the board. Holding a finger brings the knife down and grows blend
// shape 0 of the next slice from 0 to 100 (the progress only grows during a slice's
// cut, so an early release keeps it); at 100 the slice drops. After a full cut the knife
// rises and the item steps forward a slice, or, after its second-to-last slice, the
// toy brings a new item (an item of N slices gets N - 1 cuts).
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class SliceController;

class SliceItem : public engine::Component {
public:
    static constexpr float kProgressMax = 100;
    static constexpr float kVibrateCooldown = 0.05f;
    static constexpr engine::Vector3 kDropImpulse{0, 0, -2};

    engine::Ref<SliceController> controller;
    engine::Ref<engine::Transform> valueCut;       // its local y: the cut progress 0..100
    engine::Ref<engine::Transform> slicingItem;    // the part that steps forward
    engine::Ref<engine::Transform> TUT;            // the item's own hint
    engine::Ref<engine::Transform> posValueCheck;  // the progress driver, its local y tweened 0 -> 100
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshRenderers;  // in cutting order
    float posZAdd = 0.2f;
    float cutTime = 0.5f;
    float knightTime = 0.1f;
    float valueCutMax = 0;  // read by nothing
    float timeDelay = 0.3f;
    float timeUp = 2;
    float valueMoveSp = 0.5f;
    int indexCut = 0;
    bool isCut = false;
    bool isGameComplete = true;
    bool isWaiting = false;
    bool isInitMove = false;
    bool isAddForce = false;
    std::vector<engine::TweenHandle> tweenBases;
    engine::Ref<engine::AudioSource> audioCut;
    bool enaVib = false;
    bool isVibrate = false;
    float timeCountRelax = 0;
    float timeRelax = 0.5f;

    void Start() override;
    void InitItem();
    void Update() override;
    void KnifeCut();

private:
    // The chain after the knife reaches the bottom.
    void KnifeDown();
    void KnifeHeld();
    void KnifeUp();
    void SteppedForward();
    void Keep(engine::TweenHandle tween);  // into tweenBases, dropping ended ones
    void StopTweens();
    void SetSound(bool on);
    engine::Coroutine VibrateCooldown();
    // Slice indexCut, or null (logged once per slice) when the list is shorter.
    engine::SkinnedMeshRenderer* CurrentSlice();
    float Progress() const;
    float Driver() const;

    int missingLogged_ = -1;
};

}  // namespace game
