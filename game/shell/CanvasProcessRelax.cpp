/*
 * Moves the relax gauge with tweens and derives everything else from the slider's value, frame by
 * frame. SetRelax starts a rise or a drain, and Update then times a full gauge, starts the idle
 * drain, picks the emoji and shows the heart. Rise and drain share one tween handle, so a new
 * movement replaces the one before it. The toy's relax record is read once at the start.
 */
#include "game/shell/CanvasProcessRelax.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "game/shell/FirebaseController.h"

namespace game {

using engine::Debug;

void CanvasProcessRelax::Start() {
    isReduced = true;
    if (slider) slider->SetValue(0);
    if (auto* firebase = FirebaseController::Instance()) processRelaxData = firebase->GetDataProcessRelax();
}

void CanvasProcessRelax::SetRelax(int countRate, bool reduced, float timeSpeed) {
    // A toy part that outlives its toy may still call in the frame the toy goes.
    if (!IsAlive()) return;
    if (recordCalls) relaxCalls.push_back({countRate, reduced, timeSpeed});
    if (!slider) return;
    isReduced = reduced;
    // Zero leaves a running tween alone: a drain already under way goes on, and only the idle
    // timer starts again.
    if (countRate == 0) {
        timeReduced = kIdleSeconds;
        return;
    }
    gaugeTween_.Kill();  // stops where it is
    // A push arms the next drain. The target counts from the value reached so far: with a Score of
    // 5, a push at 40 heads for 45, and a second one at 42 heads for 47.
    if (countRate > 0) {
        isTu = false;
        timeReduced = kIdleSeconds;
        AnimateTo(slider->value() + static_cast<float>(processRelaxData.Score), kRiseSeconds);
    } else {
        AnimateTo(0, timeSpeed);
    }
}

void CanvasProcessRelax::AnimateTo(float end, float duration) {
    engine::Ref<engine::Slider> target = slider;
    gaugeTween_ = engine::Tween::To([target] { return target ? target->value() : 0.f; },
                                    [target](float v) {
                                        if (target) target->SetValue(v);  // the slider clamps
                                    },
                                    end, duration)
                      .SetTarget(slider.get());
}

void CanvasProcessRelax::Update() {
    if (!slider) return;
    UpdateFullGaugeTimer();
    UpdateIdleDrain();
    UpdateLevel();
    UpdateHeart();
}

void CanvasProcessRelax::UpdateFullGaugeTimer() {
    if (slider->value() < slider->maxValue()) {
        timeRate = kFullGaugeSeconds;
        return;
    }
    timeRate -= engine::Time::deltaTime;
    if (timeRate <= 0) {
        timeRate = kFullGaugeSeconds;
        Debug::Log("Coin Relax Update +2Coin");
    }
}

// isTu lets the drain start once, until a push clears it. The duration is the value itself, held
// within 0 to 5 s: from 3 the drain takes 3 s, from 80 it takes 5 s.
void CanvasProcessRelax::UpdateIdleDrain() {
    timeReduced -= engine::Time::deltaTime;
    if (timeReduced <= 0 && !isTu && isReduced) {
        isTu = true;
        SetRelax(-1, true, std::clamp(slider->value(), 0.f, kMaxDrainSeconds));
    }
}

int CanvasProcessRelax::LevelOf(float value) {
    if (value >= 81) return 4;
    if (value >= 61) return 3;
    if (value >= 41) return 2;
    if (value >= 21) return 1;
    return 0;
}

void CanvasProcessRelax::UpdateLevel() {
    const int level = LevelOf(slider->value());
    if (emoji && level < static_cast<int>(emojiChanges.size())) {
        emoji->sprite = emojiChanges[level];
        emoji->SetNativeSize();
    }
    bool* flags[] = {&isFx1, &isFx2, &isFx3, &isFx4};
    if (level == 0) {
        for (bool* f : flags) *f = false;
        return;
    }
    // A set flag means the level has been greeted. At 45 isFx2 is set, the heart starts and isFx3
    // is cleared; back at 30 isFx2 is cleared, so the next climb to 41 starts the heart again.
    if (!*flags[level - 1]) {
        *flags[level - 1] = true;
        StartHeart();
    }
    if (level < 4) *flags[level] = false;  // so the level above is greeted again
}

void CanvasProcessRelax::StartHeart() {
    timeShowEffectHeart = 0;
    isShowHeartEf = true;
}

void CanvasProcessRelax::UpdateHeart() {
    if (isShowHeartEf) {
        if (effectHeart) effectHeart->SetActive(true);
        timeShowEffectHeart += engine::Time::deltaTime;
        // The flag falls in this frame, and the heart object is switched off in the next one.
        if (timeShowEffectHeart >= kHeartSeconds) {
            timeShowEffectHeart = 0;
            isShowHeartEf = false;
        }
    } else if (effectHeart) {
        effectHeart->SetActive(false);
    }
}

}  // namespace game
