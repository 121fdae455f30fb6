/*
 * Counts play in seconds or actions and, once both the quota and the cool-down are met, offers one
 * still-locked item for a rewarded video. A check method draws the item and sets its picture,
 * OpenOffer pauses the toy and waits, and ShowOffer opens the panel and binds the watch button.
 * Reward and OnClickCloseOffer both end the pause and clear the counters, which starts the next
 * cool-down. The drawn index stays in idItemSelect until Reward hands it to the toy's callback.
 */
#include "game/shell/ModelOfferControl.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "game/shell/AdsController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/ToolHelper.h"

namespace game {

using engine::Debug;

void ModelOfferControl::Start() {
    if (auto* firebase = FirebaseController::Instance()) modelOfferData = firebase->GetModelOfferData();
    idItemSelect = 5;
    // The first offer of a visit waits for the quota only.
    countDownRate = static_cast<float>(modelOfferData.Cooldown);
    if (popupPosNew) popupPosNew->SetAnchoredPosition({0, 395});
}

void ModelOfferControl::Update() {
    // The timer stands still once the cool-down has passed and runs again only after ResetCounters
    // clears the flag.
    if (isShowOffer) return;
    countDownRate += engine::Time::deltaTime;
    if (countDownRate >= static_cast<float>(modelOfferData.Cooldown)) isShowOffer = true;
}

int ModelOfferControl::GetItemNoUnlock(const LockIcons& iconRewards) const {
    std::vector<int> locked;
    for (size_t i = 0; i < iconRewards.size(); ++i)
        if (iconRewards[i] && iconRewards[i]->activeInHierarchy()) locked.push_back(static_cast<int>(i));
    if (locked.empty()) return kNoItem;
    return locked[engine::Random::Index(static_cast<int>(locked.size()))];
}

void ModelOfferControl::CheckModelOfferBuyTime(const LockIcons& iconRewards, std::function<void()> callBack,
                                               std::function<void(int)> callSs, int isType) {
    if (!IsAlive()) return;
    const int index = GetItemNoUnlock(iconRewards);  // a new draw every frame
    if (index == kNoItem) return;                    // all unlocked: nothing is counted
    // Seconds add up during the cool-down too. With a quota of 60 and a cool-down of 90, both
    // counted from zero, the offer opens at 90 seconds, not 150.
    if (!isQuota) countFQuota += engine::Time::deltaTime;
    if (ToolHelper::TruncateToInt(countFQuota) < modelOfferData.Quota_Model || isQuota || !isShowOffer) return;
    idItemSelect = index;
    // Set before opening, so the calls of the following frames neither count nor open a second
    // offer until ResetCounters clears it.
    isQuota = true;
    if (callBack) callBack();
    if (isType == 0)
        SetOfferIcon(iconModels, index);
    else if (isType == 1)
        SetOfferIcon(iconModelsType2, index);
    OpenOffer(std::move(callSs));
}

void ModelOfferControl::CheckModelOfferBuyCount(const LockIcons& iconRewards, std::function<void()> callBack,
                                                std::function<void(int)> callSs) {
    if (!IsAlive()) return;
    const int index = GetItemNoUnlock(iconRewards);
    // Stored on each action, even below the quota, and becomes -1 when nothing is locked; Reward
    // tests for that value.
    idItemSelect = index;
    if (index == kNoItem) return;
    countIntQuota += 1;
    // The count is kept while the cool-down runs. With a quota of 3 the third action opens the
    // offer if the cool-down has passed, otherwise the first action after it does.
    if (countIntQuota < modelOfferData.Quota_Model || !isShowOffer) return;
    // No guard against a second opening: each further action opens it again with a new draw.
    if (callBack) callBack();
    SetOfferIcon(iconModels, index);
    OpenOffer(std::move(callSs));
}

void ModelOfferControl::SetOfferIcon(const std::vector<std::shared_ptr<engine::Sprite>>& icons, int index) {
    if (!iconOffer) return;
    if (index < 0 || index >= static_cast<int>(icons.size())) {
        Debug::LogWarningf("ModelOfferControl: no picture for item ", index, "; the offer keeps the last one");
        return;
    }
    iconOffer->sprite = icons[index];
}

void ModelOfferControl::OpenOffer(std::function<void(int)> callSs) {
    auto* home = HovantaController::Instance();
    if (home && !home->ToyCanOpenPopup()) return;
    // The pause starts before the delay, so the toy is already paused while the popup is on its
    // way.
    if (home) home->isGamePause = true;
    // Owned by this component: it never fires once the toy is gone.
    Invoke(
        [self = engine::Ref<ModelOfferControl>(this), callSs = std::move(callSs)] {
            if (self) self->ShowOffer(callSs);
        },
        kOpenDelaySeconds, true);
}

void ModelOfferControl::ShowOffer(std::function<void(int)> callSs) {
    // Asked again because the player may have started the return home during the delay.
    if (auto* home = HovantaController::Instance(); home && !home->ToyCanOpenPopup()) return;
    if (offerPanel) offerPanel->SetActive(true);
    if (iconOffer) {
        if (!isNoSetSize) iconOffer->SetNativeSize();
        iconOffer->transform()->localScale = {0, 0, 0};
        engine::Tween::Scale(iconOffer->transform(), valueScale, kIconGrowSeconds);
    }
    const std::string adsName = OfferName();
    FirebaseController::FASetEvent("ads_showed", {{"source", adsName}});
    if (!btnWatch) return;
    // The button outlives each offer. Without this, one click would also run the listeners of
    // earlier offers, asking for several videos with old callbacks.
    btnWatch->onClick.RemoveAllListeners();
    btnWatch->onClick.AddListener([self = engine::Ref<ModelOfferControl>(this), adsName, callSs] {
        auto* ads = AdsController::Instance();
        if (!ads) return;
        ads->ShowVideoReward(
            adsName,
            [self, callSs] {
                if (self) self->Reward(callSs);
            },
            nullptr, "ads_viewed");
    });
}

void ModelOfferControl::Reward(const std::function<void(int)>& callSs) {
    if (offerPanel) offerPanel->SetActive(false);
    if (auto* home = HovantaController::Instance()) home->isGamePause = false;
    // Leaves idItemSelect alone, so the index is still there for the callback below.
    ResetCounters();
    if (!callSs) return;
    if (idItemSelect < 0) {
        // Every item was unlocked since the offer opened.
        Debug::LogWarningf("ModelOfferControl: no item to hand over (", idItemSelect, ")");
        return;
    }
    callSs(idItemSelect);
}

// Closing without a video costs the full quota and cool-down again, just as a reward does.
void ModelOfferControl::OnClickCloseOffer() {
    if (auto* home = HovantaController::Instance()) home->isGamePause = false;
    ResetCounters();
}

void ModelOfferControl::ResetCounters() {
    countFQuota = 0;
    countIntQuota = 0;
    countDownRate = 0;
    isQuota = false;
    isShowOffer = false;
}

std::string ModelOfferControl::OfferName() {
    auto* home = HovantaController::Instance();
    return "modelOffer" + (home ? home->nameToySelect : std::string());
}

}  // namespace game
