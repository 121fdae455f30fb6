/*
 * Connects the item picker, the doll templates and the toy's sounds. A tap goes to the picker,
 * whose onApply callback reaches ShowDoll, which swaps the copy in play; an earned item enters at
 * the picker's Apply instead. The parts of the doll call back here for their sounds, and the
 * playing time of that source feeds the relax gauge.
 */
#include "game/toys/XEBUPBE/DollToyController.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/SlidingPanel.h"

namespace game {

using namespace engine;

void DollToyController::Start() {
    for (size_t i = 0; i < Boxs.size(); ++i) {
        if (i >= PosBoxs.size() || !PosBoxs[i] || !Boxs[i]) {
            Debug::LogWarning(Cat("DollToyController: no box or marker ", i));
            continue;
        }
        const Vector3 at = PosBoxs[i]->transform()->position();
        // Only x and y come from the marker; z is forced to 0.
        Boxs[i]->transform()->SetPosition({at.x, at.y, 0});
    }
    // Done before the picker check, so the panel is placed even when there is no picker.
    OnOffScroll(true);
    if (!picker) {
        Debug::LogWarning("DollToyController: no item picker");
        return;
    }
    // The icons and both handlers must be set before Begin, which already applies the first doll.
    picker->iconRewards = iconRewards;
    picker->onApply = [self = Ref<DollToyController>(this)](int id) {
        if (self) self->ShowDoll(id);
    };
    picker->onChosenWithoutVideo = [self = Ref<DollToyController>(this)](int) {
        if (self) self->CountOffer();
    };
    picker->Begin();  // hides the unlocked dolls' locks, then doll 0
}

void DollToyController::Update() {
    if (!audioSource || !audioSource->isPlaying()) return;
    countSoundPlay += Time::deltaTime;
    if (countSoundPlay >= timeSoundRelax) {
        // With a limit of 0.2, a count of 0.15 plus a frame of 0.07 reaches 0.22 and fires; the
        // next count starts at 0, not 0.02. Between sounds the count is kept.
        countSoundPlay = 0;  // the frame's excess is dropped
        ShellCalls::SetRelax(1, true, 0.2f);
    }
}

void DollToyController::InitItem(int id) {
    if (picker) picker->Choose(id);
}

void DollToyController::OnEarned(int id) {
    if (picker) picker->Apply(id);
}

void DollToyController::CountOffer() {
    auto* offer = ModelOfferControl::Instance();
    if (!offer) return;
    Ref<DollToyController> self(this);
    offer->CheckModelOfferBuyCount(iconRewards, nullptr, [self](int id) {
        if (self) self->OnEarned(id);
    });
}

void DollToyController::ShowDoll(int id) {
    if (id < 0 || id >= static_cast<int>(Dolls.size()) || !Dolls[static_cast<size_t>(id)]) {
        Debug::LogWarning(Cat("DollToyController: no doll ", id));
        return;
    }
    // The id was checked first, so a bad one leaves the current doll in play. From here the old
    // copy goes, along with its torn parts.
    if (itemSp) Destroy(itemSp.get());
    for (const auto& doll : Dolls)
        if (doll) doll->SetActive(false);
    const GameObject* doll = Dolls[static_cast<size_t>(id)].get();
    GameObject* copy = Instantiate(doll, doll->transform()->position(), doll->transform()->rotation());
    // The template is inactive, so the copy has to be switched on explicitly.
    copy->SetActive(true);
    // The copy was made at the template's world pose; true keeps that pose under the new parent.
    copy->transform()->SetParent(transform(), true);
    itemSp = copy;
}

void DollToyController::OnOffScroll(bool isInit) {
    isOn = SlidingPanel::Strip(Scroll.get(), {valueScrollX, valueScrollY}, {valueScrollXHide, valueScrollYHide},
                               kScrollSeconds, isOn, isInit);
}

void DollToyController::PlayClipDrag() {
    if (clipDrag.empty()) {
        Debug::LogWarning("DollToyController: no stretching sounds");
        return;
    }
    PlayOneShot(clipDrag[static_cast<size_t>(Random::Index(static_cast<int>(clipDrag.size())))]);
}

void DollToyController::PlayOneShot(const std::shared_ptr<AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

}  // namespace game
