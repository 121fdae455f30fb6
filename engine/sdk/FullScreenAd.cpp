/*
 * Runs the shared life of a full-screen ad: load, show, events, reward and end. LoadImpl draws a
 * scripted outcome and delivers an ad or an error through SdkQueue; StartShow then queues the
 * opening events, an optional click and the end. Each show has a token, and queued tasks compare
 * it before acting, so tasks left over from an ended show do nothing. AdMobSimulator holds which
 * ad is on screen, which is why StartShow, Destroy and EndShow must keep that entry in step.
 */
#include "engine/sdk/FullScreenAd.h"

#include "engine/Format.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

namespace {
using Format = AdMobSimulator::Format;

const char* FormatName(Format f) {
    switch (f) {
        case Format::Banner:
            return "BannerView";
        case Format::Interstitial:
            return "InterstitialAd";
        case Format::Rewarded:
            return "RewardedAd";
        case Format::AppOpen:
            return "AppOpenAd";
    }
    return "";
}

// Incremented before use, so real tokens start at 1 and 0 is free to mean that no show is running.
std::uint64_t nextToken = 0;
}  // namespace

// The response info is built from the member behaviour_, not from the parameter, which has been
// moved from by then. This relies on behaviour_ being declared before responseInfo_ in the class.
FullScreenAd::FullScreenAd(Format format, std::string adUnitId, AdMobAdBehaviour behaviour)
    : format_(format),
      adUnitId_(std::move(adUnitId)),
      behaviour_(std::move(behaviour)),
      responseInfo_(AdMobSimulator::ResponseFor(behaviour_)) {}

const char* FullScreenAd::Name() const {
    return FormatName(format_);
}

// Type-erased half of LoadAs: make builds the concrete ad and done hands it back, so this logic
// exists once for all derived types. An ad object is made on success alone; on failure done gets a
// null pointer and the error.
void FullScreenAd::LoadImpl(
    Format format, const std::string& adUnitId,
    std::function<std::shared_ptr<FullScreenAd>(const AdMobAdBehaviour&)> make,
    std::function<void(std::shared_ptr<FullScreenAd>, const std::optional<LoadAdError>&)> done) {
    SdkSecrets::Add(adUnitId);
    SdkJournal::Instance().Record(Cat("AdMob.", FormatName(format), ".Load(", adUnitId, ")"));
    // The outcome is drawn when the load is asked for, so overlapping loads take outcomes in call
    // order even if their latencies make them finish in another order.
    const AdMobAdBehaviour b = AdMobSimulator::NextOutcome(format, adUnitId);
    // Everything is captured by value because the caller's references may be gone when the task
    // runs.
    SdkQueue::Instance().Post(b.loadLatency, [format, adUnitId, b, make, done] {
        AdMobSimulator::NoteCallback();
        if (b.fill) {
            SdkJournal::Instance().Record(Cat("AdMob.", FormatName(format), ".OnAdLoaded(", adUnitId, ")"));
            done(make(b), std::nullopt);
        } else {
            SdkJournal::Instance().Record(
                Cat("AdMob.", FormatName(format), ".OnAdLoadFailed(", adUnitId, ", ", b.loadErrorCode, ")"));
            done(nullptr, LoadAdError(b.loadErrorCode, b.loadErrorMessage, AdMobSimulator::ResponseFor(b)));
        }
    });
}

void FullScreenAd::Emit(const char* event) {
    AdMobSimulator::NoteCallback();
    SdkJournal::Instance().Record(Cat("AdMob.", Name(), ".", event, "(", adUnitId_, ")"));
}

void FullScreenAd::Destroy() {
    SdkJournal::Instance().Record(Cat("AdMob.", Name(), ".Destroy(", adUnitId_, ")"));
    // CanShowAd, the queued show tasks and EndShow all test this flag, so a show cut short by
    // Destroy gives no closed event and no reward.
    destroyed_ = true;
    if (AdMobSimulator::ShowingAd().get() == this) AdMobSimulator::SetShowingAd(nullptr);
}

void FullScreenAd::StartShow(std::function<void(const Reward&)> onReward) {
    SdkJournal::Instance().Record(Cat("AdMob.", Name(), ".Show(", adUnitId_, ")"));
    // Queued tasks hold a weak pointer, so a pending event does not keep alive an ad that the game
    // has released.
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    auto& q = SdkQueue::Instance();
    // Failures are posted rather than raised inside Show, so the handler runs after the caller has
    // returned. The outer lambda captures by reference because it is called within this function;
    // the posted one copies what it needs.
    auto failWith = [&](int code, std::string message) {
        q.Post(0, [weak, code, message] {
            auto ad = weak.lock();
            if (!ad || ad->destroyed_) return;
            ad->Emit("OnAdFullScreenContentFailed");
            ad->OnAdFullScreenContentFailed.Invoke(AdError(code, message));
        });
    };
    // Tested before shown_ is set, so an ad refused because another is on screen can still be
    // shown later.
    if (AdMobSimulator::ShowingAd()) return failWith(1, "Another full-screen ad is showing.");
    if (!CanShowAd()) return failWith(2, "The ad has already been shown or destroyed.");
    shown_ = true;  // an ad shows once
    // Comes after shown_ is set: a scripted show failure uses the ad up, and the game has to load
    // another.
    if (behaviour_.showFails) return failWith(behaviour_.showErrorCode, behaviour_.showErrorMessage);
    onReward_ = std::move(onReward);
    token_ = ++nextToken;
    AdMobSimulator::SetShowingAd(shared_from_this());
    const std::uint64_t token = token_;
    // Gives the ad while this show is still running, otherwise null. EndShow sets token_ to 0, so
    // a click due after an early close is dropped.
    auto live = [weak, token]() -> std::shared_ptr<FullScreenAd> {
        auto ad = weak.lock();
        return ad && !ad->destroyed_ && ad->token_ == token ? ad : nullptr;
    };
    q.Post(0, [live] {
        auto ad = live();
        if (!ad) return;
        ad->Emit("OnAdFullScreenContentOpened");
        ad->OnAdFullScreenContentOpened.Invoke();
        ad->Emit("OnAdImpressionRecorded");
        ad->OnAdImpressionRecorded.Invoke();
        ad->Emit("OnAdPaid");
        ad->OnAdPaid.Invoke(
            AdValue{AdValue::PrecisionType::Precise, ad->behaviour_.paidMicros, ad->behaviour_.currencyCode});
    });
    const double duration = behaviour_.showDuration;
    // A click falls halfway through the show, for example at 2.5 for a duration of 5; with a zero
    // or negative duration it is posted without delay.
    if (behaviour_.click)
        q.Post(duration > 0 ? duration / 2 : 0, [live] {
            if (auto ad = live()) {
                ad->Emit("OnAdClicked");
                ad->OnAdClicked.Invoke();
            }
        });
    // A negative duration queues no end, so the ad stays up until Close or Destroy.
    if (duration >= 0)
        q.Post(duration, [weak, token] {
            if (auto ad = weak.lock()) ad->EndShow(token);
        });
}

void FullScreenAd::Close() {
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    // The token is captured now, so a close applies to the current show. Before any show it is 0,
    // which EndShow rejects.
    const std::uint64_t token = token_;
    SdkQueue::Instance().Post(0, [weak, token] {
        if (auto ad = weak.lock()) ad->EndShow(token);
    });
}

void FullScreenAd::EndShow(std::uint64_t token) {
    // The first end wins: if the player's close and the timed end are both queued, the later one
    // finds token_ at 0 and returns.
    if (destroyed_ || token_ != token || token == 0) return;
    token_ = 0;
    // Cleared before the handlers run, so a closed or reward handler can show another ad at once.
    if (AdMobSimulator::ShowingAd().get() == this) AdMobSimulator::SetShowingAd(nullptr);
    auto self = shared_from_this();  // handlers may drop the game's last reference
    auto reward = [this] {
        // Without a reward handler neither the journal line nor the callback happens, so the
        // journal lists rewards that were really delivered.
        if (format_ != Format::Rewarded || behaviour_.reward == RewardTiming::Never || !onReward_) return;
        Emit("UserEarnedReward");
        onReward_(Reward{behaviour_.rewardType, behaviour_.rewardAmount});
    };
    if (behaviour_.reward == RewardTiming::BeforeHidden) reward();
    Emit("OnAdFullScreenContentClosed");
    OnAdFullScreenContentClosed.Invoke();
    if (behaviour_.reward == RewardTiming::AfterHidden) reward();
}

}  // namespace engine::sdk
