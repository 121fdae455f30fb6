/*
 * Runs one cook of the popcorn pot. Cook hides the buttons, plays the animation and starts Reveal;
 * an event of the clip calls PopcornX, which raises a flag, and while it is up Update pops and
 * flings one template copy a frame. Update also starts EndPopping once per burst to lower the
 * flag. ResetCook destroys the flung pieces and gives the controller back its add button and a
 * press count of zero.
 */
#include "game/toys/PopCorn/CookCorn.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/PopCorn/Popcorn.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(clip, false, 0, false);
}

}  // namespace

// The clip's events find their methods by these names, so an entry here has to match the name
// given to the event.
const engine::MethodTable* CookCorn::Methods() const {
    static const engine::MethodTable table{
        {"PopcornX", engine::Method(&CookCorn::PopcornX)},
        {"SoundOpen", engine::Method(&CookCorn::SoundOpen)},
        {"SoundPopcorn", engine::Method(&CookCorn::SoundPopcorn)},
    };
    return &table;
}

void CookCorn::Start() {
    anim = gameObject()->GetComponent<engine::Animator>();
}

void CookCorn::Cook() {
    if (popcornSc) {
        // With both buttons hidden, a second cook cannot be pressed while Reveal still waits.
        Show(popcornSc->buttonCook, false);
        Show(popcornSc->buttonAdd, false);
    }
    if (anim) anim->Play(kCookState);  // from its start: once per cook
    StartCoroutine(Reveal());
}

engine::Coroutine CookCorn::Reveal() {
    co_await engine::WaitForSeconds(kRevealSeconds);
    for (auto& piece : popcorn) Show(piece, true);
    if (popcornSc) Show(popcornSc->buttonRs, true);
    ShellCalls::SetRelax(1, true, 0.2f);
}

void CookCorn::PopcornX() {
    popcornX = true;
    PlaySfx(sound1);
}

void CookCorn::SoundOpen() {
    PlaySfx(sound2);
    ShellCalls::SetRelax(1, true, 0.2f);
}

void CookCorn::SoundPopcorn() {}

void CookCorn::Update() {
    const int i = engine::Random::Index(static_cast<int>(popcorn.size()));
    if (!popcornX) return;
    if (i < static_cast<int>(popcorn.size()) && popcorn[static_cast<size_t>(i)]) {
        auto* piece = engine::Instantiate(popcorn[static_cast<size_t>(i)].get(), {0, kPopY, 0}, engine::QuatIdentity(),
                                          transform());
        piece->SetActive(true);  // seen as it pops, before the templates show
        pops.emplace_back(piece);
        Fling(piece);
    } else {
        engine::Debug::LogWarningf("CookCorn: no popped-corn template ", i, " (", popcorn.size(), " templates)");
    }
    // The burst ends 3 s after its first frame.
    if (!popEndPending_) {
        // Started outside the template test, so a burst ends on time even when the chosen template
        // is missing. The flag keeps later frames from starting a second timer.
        popEndPending_ = true;
        popEnd_ = StartCoroutine(EndPopping());
    }
}

engine::Coroutine CookCorn::EndPopping() {
    co_await engine::WaitForSeconds(kPopSeconds);
    popcornX = false;
    popEndPending_ = false;
}

// Out of the pot in an arc, to land beside it or on the heap in its mouth.
void CookCorn::Fling(engine::GameObject* piece) {
    const engine::Vector3 from = piece->transform()->position();
    const float side = engine::Random::Range(-1.f, 1.f);
    // Beyond 1.4, the rim's half width, a piece drops beside the pot; nearer, it lands on the
    // heap. A side of 0.8 gives x = 2, so beside it, over a peak at x = 1 when popped from x = 0.
    const float x = side * 2.5f;
    const float y = std::fabs(x) > 1.4f ? engine::Random::Range(-1.75f, -1.45f) : engine::Random::Range(-0.1f, 0.35f);
    const engine::Vector3 peak{from.x + x * 0.5f, from.y + engine::Random::Range(1.5f, 3.2f), from.z};
    engine::Tween::Path(piece->transform(), {peak, {x, y, from.z}}, 0.8f, engine::PathType::CatmullRom)
        .SetEase(engine::Ease::Linear);
}

void CookCorn::ResetCook() {
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
    for (auto& piece : pops) engine::Destroy(piece);
    pops.clear();
    popcornX = false;
    // Left running, the old timer would cut the next burst short: after a reset 1 s into a burst
    // it would still fire 2 s later.
    if (popEndPending_) StopCoroutine(popEnd_);
    popEndPending_ = false;
    if (popcornSc) {
        Show(popcornSc->buttonAdd, true);
        Show(popcornSc->buttonRs, false);
        // Popcorn::Update hides the add button while the count is above its limit, so an old high
        // count would hide it again at once.
        popcornSc->corns = 0;
    }
}

}  // namespace game
