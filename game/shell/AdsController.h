// stub: the ads layer completes this class
#pragma once
// The ad facade, only as far as the shell's offers use it: a rewarded video by name.
// Scriptable: videoReady says whether a video is there; a shown video waits for
// EarnReward() or CloseVideo().
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class AdsController : public RegisteredSingleton<AdsController> {
public:
    bool videoReady = true;
    std::vector<std::string> requests;  // AdsName of every ShowVideoReward

    void ShowVideoReward(const std::string& AdsName, std::function<void()> onUserEarnedReward,
                         std::function<void()> onAdClosed, const std::string& nameEvent) {
        requests.push_back(AdsName);
        if (!videoReady) {
            if (auto* home = HovantaController::Instance(); home && home->PopupNoAds) home->PopupNoAds->SetActive(true);
            return;
        }
        pending_ = {AdsName, std::move(onUserEarnedReward), std::move(onAdClosed), nameEvent, true};
    }

    // The shown video's reward, then its close.
    void EarnReward() {
        if (!pending_.open) return;
        auto p = std::move(pending_);
        pending_ = {};
        if (auto* home = HovantaController::Instance(); home && home->PopupNoAds) home->PopupNoAds->SetActive(false);
        auto* data = DataController::Instance();
        if (data) data->gameData.countAds += 1;
        if (p.reward) p.reward();
        OnWatchAdsCompleted(p.name, p.nameEvent);
        if (data) data->SaveData();
        if (p.closed) p.closed();
    }
    // Closed without a reward.
    void CloseVideo() {
        if (!pending_.open) return;
        auto closed = std::move(pending_.closed);
        pending_ = {};
        if (closed) closed();
    }

    void OnWatchAdsCompleted(const std::string& adsName, const std::string& nameEvent) {
        FirebaseController::FASetEvent(nameEvent, {{"source", adsName}});
        engine::Debug::Logf("Send event Firbase: ", nameEvent, " value: ", adsName);
    }

private:
    struct Pending {
        std::string name;
        std::function<void()> reward, closed;
        std::string nameEvent;
        bool open = false;
    };
    Pending pending_;
};

}  // namespace game
