/*
 * Starts the music a fixed delay after Start, and plays effects either as one-shots on the shared
 * sfxSource or as looping copies of it. Callers enter through PlaySfx, which first runs the
 * throttled connection check and then picks the path. Work left for later goes through delayed
 * calls that hold a Ref to this object and test it before touching a member.
 */
#include "game/toolkit/AudioController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/ToolHelper.h"

namespace game {

void AudioController::Start() {
    StartCoroutine(StartMusic());
}

engine::Coroutine AudioController::StartMusic() {
    co_await engine::WaitForSeconds(kMusicDelaySeconds);
    // Tested after the wait, because the source can go away while the coroutine sleeps.
    if (!asMusic) co_return;
    asMusic->clip = GameMusic;
    asMusic->Play();
    asMusic->loop = true;
}

void AudioController::Update() {
    if (isSoundRelax) isSFXPlaying = sfxSource && sfxSource->isPlaying();
}

void AudioController::PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, bool isLoop, float duration,
                              bool isNoCheckInternet) {
    // Comes before the clip test, so a call without a clip can still start a connection check.
    CheckConnection(isNoCheckInternet);
    if (!clip || !sfxSource) return;
    if (isLoop)
        PlayLooped(clip, duration);
    else
        sfxSource->PlayOneShot(clip);
}

void AudioController::CheckConnection(bool isNoCheckInternet) {
    auto* home = HovantaController::Instance();
    if (!home || !home->isConnected || isCheckConnect || isNoCheckInternet) return;
    // Acts as the throttle: further calls return early until the delayed call below clears it.
    isCheckConnect = true;
    home->CheckConnectionGame(true, nullptr, nullptr);
    // A delayed call rather than a routine: it still fires if this object is switched off.
    Invoke(
        [self = engine::Ref<AudioController>(this)] {
            if (self) self->isCheckConnect = false;
        },
        kRecheckSeconds);
}

float AudioController::LoopDuration(float clipLength, float duration) {
    if (!(clipLength > 0)) return 0;
    // Whole loops only: a 2 s clip asked to last 5 s gives 2.5, cut to 2 loops, so 4 s. A duration
    // shorter than the clip gives 0.
    const int loops = std::max(0, ToolHelper::TruncateToInt(duration / clipLength));
    return clipLength * static_cast<float>(loops);
}

void AudioController::PlayLooped(const std::shared_ptr<engine::AudioClip>& clip, float duration) {
    engine::Transform* from = sfxSource->transform();
    auto* copy = engine::Instantiate(sfxSource.get(), from->position(), from->rotation(), transform());
    if (!copy) return;
    copy->clip = clip;
    copy->loop = true;
    copy->Play();
    sfxList.emplace_back(copy);

    const float delay = LoopDuration(clip->length, duration);
    // The list forgets the source on real time, the copy dies on game time.
    Invoke(
        [self = engine::Ref<AudioController>(this), token = copy->LifeToken()] {
            // Matches by life token, so the copy itself is never dereferenced here and may already
            // be destroyed.
            if (self)
                std::erase_if(self->sfxList,
                              [&](const engine::Ref<engine::AudioSource>& s) { return s.Token() == token; });
        },
        delay, true);
    engine::Destroy(copy->gameObject(), delay);
}

void AudioController::StopAndStartMusic(bool start) {
    if (!asMusic) return;
    if (start)
        asMusic->UnPause();
    else
        asMusic->Pause();
}

void AudioController::StopAndStartSFX(bool start) {
    if (!sfxSource) return;
    if (start)
        sfxSource->UnPause();
    else
        sfxSource->Stop();
}

}  // namespace game
