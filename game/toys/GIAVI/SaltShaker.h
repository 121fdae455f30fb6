#pragma once
// The salt shaker: every shaking frame sprinkles one grain from the mouth, restarts
// the shake sound and adds to the relax count; the shaker styles are the picker's items.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "game/toolkit/ShakeDetector.h"

namespace game {

class ItemPicker;

class SaltShaker : public engine::Component {
public:
    float tempoPrimaDiConsiderareConclusoLoShake = 0.7f;  // not read
    float timerShake = 0;                                 // shaking seconds since the last relax tick
    float timeLax = 0.3f;                                 // shaking seconds per relax tick
    bool hasShaken = false;                               // not read
    float accelerometerUpdateInterval = 1.f / 60.f;
    float lowPassKernelWidthInSeconds = 1;
    float shakeDetectionThreshold = 2;  // squared when the component starts
    float lowPassFilterFactor = 0;
    engine::Vector3 deltaAcceleration{0, 0, 0};
    engine::Vector3 acceleration{0, 0, 0};
    engine::Vector3 lowPassValue{0, 0, 0};
    std::shared_ptr<engine::AudioClip> sound;
    std::vector<engine::Ref<engine::GameObject>> salts;  // grain template per item
    engine::Ref<engine::GameObject> saltid;              // the grain template in use
    engine::Ref<engine::GameObject> salt;                // the shaker picture
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    engine::Ref<engine::GameObject> iconTut;                   // the "shake" hint
    std::vector<engine::Ref<engine::GameObject>> items;        // item buttons; frame at child 0
    std::vector<engine::Ref<engine::GameObject>> iconRewards;  // lock per item (active = locked)

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_GIAVI", no mode text)

    void Start() override;
    // An item button: free, unlocked or through a rewarded video.
    void InitSalt(int id);
    void Update() override;
    void OnDisable() override;

private:
    void OnEarned(int id);
    void Earn(int id);
    void SpawnGrain();
    ShakeDetector detector;
};

}  // namespace game
