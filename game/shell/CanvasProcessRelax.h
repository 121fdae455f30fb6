#pragma once
// The relax gauge of the running toy: a slider whose emoji gets happier as it fills,
// with a short heart when it reaches a new level. Each push raises it by the toy's
// remote relax score; a second without a push drains it back to empty over at most 5 s.
// Lives inside each toy object and registers anew when the toy opens.
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/shell/ProcessRelaxData.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class CanvasProcessRelax : public RegisteredSingleton<CanvasProcessRelax> {
public:
    static constexpr float kIdleSeconds = 1;      // no push for this long starts the drain
    static constexpr float kMaxDrainSeconds = 5;  // the longest drain
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kFullGaugeSeconds = 2;
    static constexpr float kHeartSeconds = 0.667f;

    ProcessRelaxData processRelaxData;
    engine::Ref<engine::Slider> slider;  // range from the scene; the levels assume 0..100
    engine::Ref<engine::Image> emoji;
    std::vector<std::shared_ptr<engine::Sprite>> emojiChanges;  // levels 0..4
    engine::Ref<engine::GameObject> effectHeart;
    float timeRate = kFullGaugeSeconds;
    float timeReduced = kIdleSeconds;
    float timeShowEffectHeart = 0;
    bool isTu = false;  // the drain has started
    bool isReduced = true;
    bool isShowHeartEf = false;
    bool isFx1 = false;
    bool isFx2 = false;
    bool isFx3 = false;
    bool isFx4 = false;

    // countRate > 0 pushes the gauge up by Score (its size doesn't matter); 0 only restarts
    // the idle timer; < 0 drains to 0 over timeSpeed seconds (timeSpeed is used only then).
    void SetRelax(int countRate, bool reduced, float timeSpeed);
    // Every call this gauge took, in order, kept only while recordCalls is on (tests switch
    // it on; the game never does, since a toy may push every physics step).
    struct RelaxCall {
        int countRate;
        bool isReduced;
        float timeSpeed;
    };
    std::vector<RelaxCall> relaxCalls;
    static inline bool recordCalls = false;

    void Start() override;
    void Update() override;

    // 0..4 by the value: 21, 41, 61 and 81 start levels 1 to 4.
    static int LevelOf(float value);

private:
    void AnimateTo(float end, float duration);
    void UpdateFullGaugeTimer();
    void UpdateIdleDrain();
    void UpdateLevel();
    void UpdateHeart();
    void StartHeart();

    engine::TweenHandle gaugeTween_;
};

}  // namespace game
