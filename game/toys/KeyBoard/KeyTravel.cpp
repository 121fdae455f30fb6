/*
 * Gathers the effects of a key stroke behind static calls that do nothing when their cap, clips or
 * shell object is absent, so the keys need no checks of their own.
 */
#include "game/toys/KeyBoard/KeyTravel.h"

#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/HovantaController.h"
#include "game/shell/VibrationController.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

void KeyTravel::Move(engine::GameObject* cap, float y, float duration, const engine::AnimationCurve& curve,
                     std::function<void()> done) {
    if (!cap) return;
    auto tween = engine::Tween::LocalMoveY(cap->transform(), y, duration);
    // The curve is captured by copy because the tween evaluates it after this call returns, when
    // the caller's reference may no longer be valid.
    if (curve.length() > 0) tween.SetEase([curve](float t) { return curve.Evaluate(t); });
    if (done) tween.OnComplete(std::move(done));
}

void KeyTravel::Click(const Clips& clips, float randomPitch, int channel) {
    if (clips.empty()) return;
    // The draw needs at least one clip, hence the empty test above it.
    const auto& clip = clips[engine::Random::Index(static_cast<int>(clips.size()))];
    if (auto* sound = Singleton<SoundManager>::Instance()) sound->Play(clip, 1, randomPitch, 1, channel, false);
}

void KeyTravel::Pulse() {
    if (auto* vibration = VibrationController::Instance()) vibration->Vibrate();
}

void KeyTravel::RelaxTick() {
    if (auto* relax = CanvasProcessRelax::Instance()) relax->SetRelax(1, true, 0.2f);
}

bool KeyTravel::Paused() {
    auto* home = HovantaController::Instance();
    return home && home->isGamePause;
}

}  // namespace game
