/*
 * Plays out a banner's life as journal lines and SdkEvent calls. LoadAd takes an outcome from
 * AdMobSimulator and queues its answer; a fill then leads through PayIfDue to a second queued task
 * that raises impression, paid and perhaps click, in that order. Queued tasks hold a weak pointer
 * and a ticket, so an answer for a view that is gone, destroyed or loading again is dropped.
 */
#include "engine/sdk/BannerView.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/SdkSecrets.h"

namespace engine::sdk {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
    SdkSecrets::Add(adUnitId_);
    Record(Cat("Create(", adUnitId_, ", ", size_.Width, "x", size_.Height, ", ", position_, ")"));
}

void BannerView::Record(const std::string& what) const {
    SdkJournal::Instance().Record("AdMob.BannerView." + what);
}

void BannerView::LoadAd(const AdRequest&) {
    Record(Cat("LoadAd(", adUnitId_, ")"));
    // Calls on a destroyed view are still journaled but change nothing.
    if (destroyed_) return;
    std::weak_ptr<BannerView> weak = weak_from_this();
    if (weak.expired()) {
        // Answers find the view through its shared_ptr; one made otherwise would never hear back.
        Debug::LogError("BannerView must be made with std::make_shared");
        return;
    }
    const AdMobAdBehaviour next = AdMobSimulator::NextOutcome(AdMobSimulator::Format::Banner, adUnitId_);
    // A newer load outdates earlier ones: after two calls the ticket is 2, so the first answer,
    // carrying 1, is ignored.
    const std::uint64_t ticket = ++ticket_;
    SdkQueue::Instance().Post(next.loadLatency, [weak, ticket, next] {
        auto view = weak.lock();
        if (!view || view->destroyed_ || view->ticket_ != ticket) return;
        AdMobSimulator::NoteCallback();
        if (next.fill) {
            view->ad_ = next;
            view->responseInfo_ = AdMobSimulator::ResponseFor(next);
            view->loaded_ = true;
            // Each fill is a new creative and may pay once more; a failed load leaves the earlier
            // creative and its flags as they were.
            view->paid_ = false;
            view->Record(Cat("OnBannerAdLoaded(", view->adUnitId_, ")"));
            view->OnBannerAdLoaded.Invoke();
            // Runs after the handlers, which may have hidden or destroyed the view; PayIfDue
            // checks for both.
            view->PayIfDue();
        } else {
            view->Record(Cat("OnBannerAdLoadFailed(", view->adUnitId_, ", ", next.loadErrorCode, ")"));
            view->OnBannerAdLoadFailed.Invoke(
                LoadAdError(next.loadErrorCode, next.loadErrorMessage, AdMobSimulator::ResponseFor(next)));
        }
    });
}

void BannerView::PayIfDue() {
    if (!visible_ || !loaded_ || paid_ || destroyed_) return;
    const std::uint64_t ticket = ticket_;
    std::weak_ptr<BannerView> weak = weak_from_this();
    SdkQueue::Instance().Post(0, [weak, ticket] {
        auto view = weak.lock();
        // Checked again since the view may have changed while the task waited. Calling Show twice
        // before the pump queues two tasks, and the second stops at paid_.
        if (!view || view->destroyed_ || view->ticket_ != ticket || !view->visible_ || view->paid_) return;
        view->paid_ = true;
        AdMobSimulator::NoteCallback();
        view->Record(Cat("OnAdImpressionRecorded(", view->adUnitId_, ")"));
        view->OnAdImpressionRecorded.Invoke();
        view->Record(Cat("OnAdPaid(", view->adUnitId_, ")"));
        view->OnAdPaid.Invoke(
            AdValue{AdValue::PrecisionType::Precise, view->ad_.paidMicros, view->ad_.currencyCode});
        if (view->ad_.click) {
            view->Record(Cat("OnAdClicked(", view->adUnitId_, ")"));
            view->OnAdClicked.Invoke();
        }
    });
}

void BannerView::Show() {
    Record(Cat("Show(", adUnitId_, ")"));
    if (destroyed_) return;
    visible_ = true;
    PayIfDue();
}

void BannerView::Hide() {
    Record(Cat("Hide(", adUnitId_, ")"));
    if (!destroyed_) visible_ = false;
}

void BannerView::Destroy() {
    Record(Cat("Destroy(", adUnitId_, ")"));
    destroyed_ = true;
    visible_ = false;
}

void BannerView::SetPosition(AdPosition position) {
    Record(Cat("SetPosition(", adUnitId_, ", ", position, ")"));
    if (!destroyed_) position_ = position;
}

}  // namespace engine::sdk
