/*
 * Drives the mediation SDK from start-up to the revenue report. Start initialises the SDK, and a
 * coroutine waits until isInit and isInitUMP are both set before it subscribes the handlers and
 * creates the formats. From then on SDK events do the work: they arrive through Subscribe, reload
 * full-screen ads, run the actions callers left behind and count failures for the retry delay. The
 * list firstAppOpenAdsCallback opens the home screen; the loading bar, an app-open ad that closes
 * or fails, and a timeout can each trigger it, and the first to do so empties it.
 */
#include "game/ads/MaxMediationController.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/sdk/Adjust.h"
#include "engine/sdk/FirebaseAnalytics.h"
#include "engine/sdk/MaxSdk.h"
#include "engine/sdk/MaxSdkCallbacks.h"
#include "engine/sdk/SdkSecrets.h"
#include "engine/ui/UIText.h"
#include "game/ads/AppConfig.h"
#include "game/ads/AppOpenAdController.h"
#include "game/shell/HovantaController.h"

namespace game {

using engine::Debug;
using engine::sdk::MaxSdk;
using engine::sdk::MaxSdkCallbacks;

// Connects an SDK event to a member function; the parameter types are deduced from the method, so
// one template serves handlers with different signatures. The event is kept by reference until
// OnDestroy and so must outlive this component, which holds for the static MaxSdkCallbacks members
// passed here.
template <class Ev, class... A>
void MaxMediationController::Subscribe(Ev& event, void (MaxMediationController::*method)(A...)) {
    engine::Ref<MaxMediationController> self(this);
    const int id = event += [self, method](A... args) {
        if (auto* s = self.get()) (s->*method)(args...);
    };
    unsubscribe_.push_back([&event, id] { event -= id; });
}

void MaxMediationController::Start() {
    InitMax(nullptr);
}

// The SDK events are static and outlive this component, so without this step its handlers would
// stay attached to them, each finding an empty Ref.
void MaxMediationController::OnDestroy() {
    for (auto& drop : unsubscribe_) drop();
    unsubscribe_.clear();
}

// Start-up --------------------------------------------------------------------

void MaxMediationController::InitMax(std::function<void()> /*ignored*/) {
    Debug::Log("Init Max Call");
    MaxSdk::SetCreativeDebuggerEnabled(false);
    // Subscribed before InitializeSdk, so the initialised event cannot be missed.
    Subscribe(MaxSdkCallbacks::OnSdkInitializedEvent, &MaxMediationController::OnSdkInitialized);
    MaxSdk::InitializeSdk();
    // The home controller is looked up when the signal runs, not now, so it need not exist yet.
    firstAppOpenAdsCallback.push_back([] {
        if (auto* home = HovantaController::Instance()) home->OpenAdsConplete();
    });
}

void MaxMediationController::OnSdkInitialized(const engine::sdk::MaxSdkBase::SdkConfiguration&) {
    Debug::Log("MAX SDK Initialized");
    // Must be true before the coroutine starts to be of use: from here the wait is only for
    // isInitUMP.
    isInit = true;
    CheckInitAds();
}

void MaxMediationController::OnInitStart() {
    if (auto* home = HovantaController::Instance())
        if (auto* text = home->txtLoadingStates.get()) text->text = "Initialize ...";
}

// Only raises the flag. If the SDK is already initialised, the polling coroutine sees it on a
// later frame; if not, the flag waits for OnSdkInitialized.
void MaxMediationController::OnInitUMPSuccess() {
    isInitUMP = true;
}

void MaxMediationController::CheckInitAds() {
    StartCoroutine(IECheckInitAds());
}

// Polls once a frame, so the two flags may come in either order. It must complete only once: each
// Initialize call below subscribes its handlers again, and a second run would report every paid
// impression twice.
engine::Coroutine MaxMediationController::IECheckInitAds() {
    while (!IsCanInitAds()) co_await engine::NextFrame();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRecAds();
    InitOpenAds();
    // Tells IEOpenWithoutAds that the normal route has taken over, so the timeout no longer opens
    // the home screen.
    isAdsCreated = true;
    if (auto* home = HovantaController::Instance()) {
        engine::Ref<MaxMediationController> self(this);
        // By the time the bar calls back, an app-open ad may already have run the signal; the list
        // is then empty and the call has no effect.
        home->SetProgressLoading(800, 10, [self] {
            if (auto* s = self.get()) s->CallFirstAppOpenAds();
        });
    }
}

void MaxMediationController::OnConsentStepEnded() {
    // The flag is never cleared, so a consent answer that follows the fallback does not start a
    // second timeout.
    if (isWaitingForAds_) return;
    isWaitingForAds_ = true;
    StartCoroutine(IEOpenWithoutAds());
}

// The formats are still made if both flags come later; only the home screen stops waiting.
engine::Coroutine MaxMediationController::IEOpenWithoutAds() {
    co_await engine::WaitForSecondsRealtime(kOpenWithoutAdsSeconds);
    // Two cases need no rescue: the formats exist, so the loading bar carries on, or the signal
    // has already run and its list is empty.
    if (isAdsCreated || firstAppOpenAdsCallback.empty()) co_return;
    Debug::LogWarningf("Ads not ready ", kOpenWithoutAdsSeconds, " s after the consent step (MAX SDK initialised: ",
                       isInit, ", AdMob started: ", isInitUMP, "); opening the home screen");
    // Set before the signal runs: an app-open ad that loads later then finds isFirstShow true and
    // is kept ready instead of appearing over the home screen.
    SetFirstShow(true);
    CallFirstAppOpenAds();
}

double MaxMediationController::RetryDelay(int attempt) {
    // Attempt 3 gives 1 << 3 = 8 seconds. From attempt 6 on the clamp holds the result at 64,
    // which also keeps the shift within the range of int.
    return static_cast<double>(1 << std::clamp(attempt, 0, 6));
}

// Interstitial ----------------------------------------------------------------

void MaxMediationController::InitializeInterstitialAds() {
    auto& ev = MaxSdkCallbacks::Interstitial;
    Subscribe(ev.OnAdLoadedEvent, &MaxMediationController::OnInterstitialLoadedEvent);
    Subscribe(ev.OnAdLoadFailedEvent, &MaxMediationController::OnInterstitialFailedEvent);
    Subscribe(ev.OnAdDisplayedEvent, &MaxMediationController::OnInterstitialDisplayedEvent);
    Subscribe(ev.OnAdDisplayFailedEvent, &MaxMediationController::InterstitialFailedToDisplayEvent);
    Subscribe(ev.OnAdClickedEvent, &MaxMediationController::OnInterstitialClickedEvent);
    Subscribe(ev.OnAdHiddenEvent, &MaxMediationController::OnInterstitialHiddenEvent);
    Subscribe(ev.OnAdRevenuePaidEvent, &MaxMediationController::OnAdRevenuePaidEvent);
    // Comes last, so the handlers above are in place when the first load is answered.
    LoadInterstitial();
}

void MaxMediationController::LoadInterstitial() {
    MaxSdk::LoadInterstitial(AppConfig::MAX_INTER_ID());
}

bool MaxMediationController::IsInterstitialAdsReady() const {
    return MaxSdk::IsInterstitialReady(AppConfig::MAX_INTER_ID());
}

void MaxMediationController::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    // A success ends the run of failures, so the next failed load waits 2 seconds again.
    interstitialRetryAttempy = 0;
}

void MaxMediationController::OnInterstitialFailedEvent(const std::string&, const ErrorInfo&) {
    // Counted before the delay is worked out, so the first failure waits 2 seconds rather than 1.
    interstitialRetryAttempy++;
    engine::Ref<MaxMediationController> self(this);
    Invoke(
        [self] {
            if (auto* s = self.get()) s->LoadInterstitial();
        },
        RetryDelay(interstitialRetryAttempy));
}

void MaxMediationController::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {}

// A display failure ends the request like a close: the caller's onAdClosed action runs, so
// whatever waits on the interstitial goes on. The onAdError action is kept for the case where no
// ad was ready at all.
void MaxMediationController::InterstitialFailedToDisplayEvent(const std::string&, const ErrorInfo&, const AdInfo&) {
    // Taken out before it runs, so the action may ask for the next interstitial.
    auto closed = std::exchange(onInterstitialAdsClosed, nullptr);
    if (closed) closed();
    LoadInterstitial();
}

void MaxMediationController::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {
    Debug::Log("Click Interestitial");
}

void MaxMediationController::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
    Debug::Log("Close Interestitial");
    // One shot, as in the failure handler: a later event cannot run the same action again, and an
    // action stored by a new request is not overwritten.
    auto closed = std::exchange(onInterstitialAdsClosed, nullptr);
    if (closed) closed();
    LoadInterstitial();
}

// When an ad is ready, onAdClosed is stored for the hidden or display-failed event and onAdError
// is dropped. Otherwise onAdError runs at once, inside this call, and onAdClosed is dropped.
// Either function may be empty.
void MaxMediationController::ShowInterstitial(std::function<void()> onAdClosed, std::function<void()> onAdError) {
    if (IsInterstitialAdsReady()) {
        onInterstitialAdsClosed = std::move(onAdClosed);
        StartCoroutine(IEShowInter());
    } else if (onAdError) {
        onAdError();
    }
}

engine::Coroutine MaxMediationController::IEShowInter() {
    // Readiness was checked before this short wait. If showing fails afterwards, the
    // display-failed event still runs the stored close action.
    co_await engine::WaitForSeconds(0.1);
    MaxSdk::ShowInterstitial(AppConfig::MAX_INTER_ID());
}

// Rewarded video ----------------------------------------------------------------

void MaxMediationController::InitializeRewardedAds() {
    auto& ev = MaxSdkCallbacks::Rewarded;
    Subscribe(ev.OnAdLoadedEvent, &MaxMediationController::OnRewardedAdLoadedEvent);
    Subscribe(ev.OnAdLoadFailedEvent, &MaxMediationController::OnRewardedAdFailedEvent);
    Subscribe(ev.OnAdDisplayedEvent, &MaxMediationController::OnRewardedAdDisplayedEvent);
    Subscribe(ev.OnAdClickedEvent, &MaxMediationController::OnRewardedAdClickedEvent);
    Subscribe(ev.OnAdRevenuePaidEvent, &MaxMediationController::OnRewardedAdRevenuePaidEvent);
    Subscribe(ev.OnAdHiddenEvent, &MaxMediationController::OnRewardedAdHiddenEvent);
    Subscribe(ev.OnAdDisplayFailedEvent, &MaxMediationController::OnRewardedAdFailedToDisplayEvent);
    Subscribe(ev.OnAdReceivedRewardEvent, &MaxMediationController::OnRewardedAdReceivedRewardEvent);
    Subscribe(ev.OnAdRevenuePaidEvent, &MaxMediationController::OnAdRevenuePaidEvent);
    LoadRewardedVideo();
}

void MaxMediationController::LoadRewardedVideo() {
    MaxSdk::LoadRewardedAd(AppConfig::MAX_REWARD_ID());
}

bool MaxMediationController::IsVideoRewardAdsReady() const {
    return MaxSdk::IsRewardedAdReady(AppConfig::MAX_REWARD_ID());
}

void MaxMediationController::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    rewardRetryAttempt = 0;
}

void MaxMediationController::OnRewardedAdFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    // Rewarded videos have their own counter, so their failures do not lengthen the waits of the
    // other formats.
    rewardRetryAttempt++;
    Debug::Logf("Rewarded ad failed to load with error code: ", errorInfo.Code);
    engine::Ref<MaxMediationController> self(this);
    Invoke(
        [self] {
            if (auto* s = self.get()) s->LoadRewardedVideo();
        },
        RetryDelay(rewardRetryAttempt));
}

void MaxMediationController::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void MaxMediationController::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo&, const AdInfo&) {
    LoadRewardedVideo();
}

void MaxMediationController::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
    Debug::Log("Reward ads click");
}

void MaxMediationController::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    Debug::Log("Reward ads closed");
    // Runs at each close, whether or not a reward was earned. Unlike the interstitial action it is
    // not taken out, and stays stored until the next ShowVideoAds that finds a video ready
    // replaces it.
    if (onAdClosed) onAdClosed();
    LoadRewardedVideo();
}

void MaxMediationController::OnRewardedAdReceivedRewardEvent(const std::string&, const Reward&, const AdInfo&) {
    // The reward rests on this event alone, so a video closed without it grants nothing.
    if (onUserEarnedReward) onUserEarnedReward();
}

// The shared report is subscribed on its own; this one stays empty so each impression counts once.
void MaxMediationController::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {}

void MaxMediationController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed,
                                          std::function<void()> onAdError) {
    if (IsVideoRewardAdsReady()) {
        // The parameters hide the members of the same names, hence this->. Both actions are stored
        // before the video is shown, so its events find the ones that belong to it.
        this->onUserEarnedReward = std::move(onUserEarnedReward);
        this->onAdClosed = std::move(onAdClosed);
        MaxSdk::ShowRewardedAd(AppConfig::MAX_REWARD_ID());
    } else if (onAdError) {
        onAdError();
    }
}

// App-open ads and the first-open signal ------------------------------------------

bool MaxMediationController::isFirstShow() const {
    // True means the first open is already behind, in spite of the name. Without an
    // AppOpenAdController the answer is false and SetFirstShow has nowhere to store a value, so
    // the first open goes on counting as pending.
    auto* appOpen = AppOpenAdController::Instance();
    return appOpen && appOpen->isFirstOpen;
}

void MaxMediationController::SetFirstShow(bool value) {
    if (auto* appOpen = AppOpenAdController::Instance()) appOpen->isFirstOpen = value;
}

void MaxMediationController::InitOpenAds() {
    auto& ev = MaxSdkCallbacks::AppOpen;
    Subscribe(ev.OnAdLoadedEvent, &MaxMediationController::OnAppOpenLoadedEvent);
    Subscribe(ev.OnAdLoadFailedEvent, &MaxMediationController::OnAppOpenFailedEvent);
    Subscribe(ev.OnAdHiddenEvent, &MaxMediationController::OnAppOpenHiddenEvent);
    Subscribe(ev.OnAdDisplayFailedEvent, &MaxMediationController::OnAppOpenFailedToDisplayEvent);
    Subscribe(ev.OnAdRevenuePaidEvent, &MaxMediationController::OnAdRevenuePaidEvent);
    LoadAppOpenAds();
}

void MaxMediationController::LoadAppOpenAds() {
    MaxSdk::LoadAppOpenAd(AppConfig::MAX_OPEN_ID());
}

void MaxMediationController::ShowAppOpenAds() {
    // With no ad ready this only asks for one. While isFirstShow is false, the loaded event comes
    // back here and shows it; after that, a loaded ad waits for the next call.
    const std::string unit = AppConfig::MAX_OPEN_ID();
    if (MaxSdk::IsAppOpenAdReady(unit))
        MaxSdk::ShowAppOpenAd(unit);
    else
        MaxSdk::LoadAppOpenAd(unit);
}

void MaxMediationController::OnAppOpenLoadedEvent(const std::string&, const AdInfo&) {
    appOpenRetryAttempt = 0;
    // Only the ad of the first open shows itself on loading; later ones are held ready.
    if (!isFirstShow()) ShowAppOpenAds();
}

// A failed load opens the home screen at the first attempt, then waits as the other
// formats do (2, 4, ... 64 s): offline, an immediate reload would ask every frame.
void MaxMediationController::OnAppOpenFailedEvent(const std::string&, const ErrorInfo&) {
    if (!isFirstShow()) {
        // Marked before the actions run, so a retry that succeeds during or after them does not
        // show an ad by itself.
        SetFirstShow(true);
        CallFirstAppOpenAds();
    }
    appOpenRetryAttempt++;
    engine::Ref<MaxMediationController> self(this);
    Invoke(
        [self] {
            if (auto* s = self.get()) s->LoadAppOpenAds();
        },
        RetryDelay(appOpenRetryAttempt));
}

void MaxMediationController::OnAppOpenFailedToDisplayEvent(const std::string&, const ErrorInfo&, const AdInfo&) {
    // An ad that could not be displayed counts as one that was closed, so the first open is not
    // left waiting for it.
    CheckFirstShow();
}

void MaxMediationController::OnAppOpenHiddenEvent(const std::string&, const AdInfo&) {
    CheckFirstShow();
}

// After a close or a display failure the reload is immediate; the SDK answers on a later
// frame, so it never recurses.
void MaxMediationController::CheckFirstShow() {
    // The first close or display failure sends the first-open signal; later ones go straight to
    // the reload.
    if (!isFirstShow()) {
        SetFirstShow(true);
        CallFirstAppOpenAds();
    }
    LoadAppOpenAds();
}

void MaxMediationController::CallFirstAppOpenAds() {
    // A second trigger, such as the loading bar finishing after the app-open ad has closed, finds
    // an empty list. An action added while these run goes into the new list and waits for the next
    // call.
    auto actions = std::exchange(firstAppOpenAdsCallback, {});
    for (auto& action : actions)
        if (action) action();
}

// Banner ------------------------------------------------------------------------

void MaxMediationController::InitializeBannerAds() {
    auto& ev = MaxSdkCallbacks::Banner;
    Subscribe(ev.OnAdLoadedEvent, &MaxMediationController::OnBannerAdLoadedEvent);
    Subscribe(ev.OnAdLoadFailedEvent, &MaxMediationController::OnBannerAdLoadFailedEvent);
    // These events need no action. Revenue is reported by the shared handler subscribed below,
    // once for each impression.
    Subscribe(ev.OnAdClickedEvent, &MaxMediationController::OnBannerAdNothing);
    Subscribe(ev.OnAdRevenuePaidEvent, &MaxMediationController::OnBannerAdNothing);
    Subscribe(ev.OnAdExpandedEvent, &MaxMediationController::OnBannerAdNothing);
    Subscribe(ev.OnAdCollapsedEvent, &MaxMediationController::OnBannerAdNothing);
    Subscribe(ev.OnAdRevenuePaidEvent, &MaxMediationController::OnAdRevenuePaidEvent);
    const std::string unit = AppConfig::MAX_BANNER_ID();
    // MAX loads and refreshes a banner by itself once it is created, so there is no first load or
    // retry here as with the full-screen formats. It stays hidden until ShowBanner.
    MaxSdk::CreateBanner(unit, MaxSdk::BannerPosition::BottomCenter);
    MaxSdk::SetBannerExtraParameter(unit, "adaptive_banner", "true");
    MaxSdk::SetBannerBackgroundColor(unit, MaxSdk::Color{1, 1, 1, 0});
}

void MaxMediationController::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
    Debug::Log("Loaded Banner");
}

void MaxMediationController::OnBannerAdLoadFailedEvent(const std::string&, const ErrorInfo&) {
    Debug::Log("Load failed Banner");
}

void MaxMediationController::OnBannerAdNothing(const std::string&, const AdInfo&) {}

void MaxMediationController::ShowBanner() {
    MaxSdk::ShowBanner(AppConfig::MAX_BANNER_ID());
}

void MaxMediationController::HideBanner() {
    MaxSdk::HideBanner(AppConfig::MAX_BANNER_ID());
}

void MaxMediationController::LoadBanner() {
    MaxSdk::LoadBanner(AppConfig::MAX_BANNER_ID());
}

void MaxMediationController::DestroyBanner() {
    MaxSdk::DestroyBanner(AppConfig::MAX_BANNER_ID());
}

// Medium rectangle --------------------------------------------------------------

namespace {
// Screen pixels per density-independent unit: dividing a Screen size by it gives the unit in which
// the rectangle is placed.
float Density() {
    return engine::sdk::MaxSdkUtils::GetScreenDensity();
}
}  // namespace

// The rectangle is 300 units wide, and half of what is left over goes on each side. A screen 1080
// pixels wide at density 3 is 360 units, so x is (360 - 300) * 0.5 = 30.
float MaxMediationController::MrecCenteredX() {
    return (static_cast<float>(engine::Screen::width) / Density() - 300.f) * 0.5f;
}

// Leaves 100 units free below the rectangle, which is 250 high. A screen 2400 pixels high at
// density 3 is 800 units, so y is 800 - 250 - 100 = 450.
float MaxMediationController::MrecDefaultY() {
    return static_cast<float>(engine::Screen::height) / Density() - 250.f - 100.f;
}

// Vertically centred, then moved 80 units down: 800 units of height give (800 - 250) * 0.5 + 80 =
// 355.
float MaxMediationController::MrecLoadingY() {
    return (static_cast<float>(engine::Screen::height) / Density() - 250.f) * 0.5f + 80.f;
}

void MaxMediationController::InitializeMRecAds() {
    // Created at the default position; UpdateMRECPosition moves it later. MAX keeps loading it by
    // itself, so a failed load below only clears the flag and plans no retry.
    MaxSdk::CreateMRec(AppConfig::MAX_MREC_ID(), MrecCenteredX(), MrecDefaultY());
    auto& ev = MaxSdkCallbacks::MRec;
    Subscribe(ev.OnAdLoadedEvent, &MaxMediationController::OnMRecAdLoadedEvent);
    Subscribe(ev.OnAdLoadFailedEvent, &MaxMediationController::OnMRecAdLoadFailedEvent);
    Subscribe(ev.OnAdClickedEvent, &MaxMediationController::OnMRecAdClickedEvent);
    Subscribe(ev.OnAdExpandedEvent, &MaxMediationController::OnMRecAdNothing);
    Subscribe(ev.OnAdCollapsedEvent, &MaxMediationController::OnMRecAdNothing);
    Subscribe(ev.OnAdRevenuePaidEvent, &MaxMediationController::OnAdRevenuePaidEvent);
}

void MaxMediationController::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) {
    Debug::Log("MRec ad loaded");
    isMRECLoaded = true;
}

void MaxMediationController::OnMRecAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    Debug::Logf("MRec ad failed to load with error code: ", errorInfo.Code);
    // The flag follows the latest load result, so a failed refresh clears it even after an earlier
    // success.
    isMRECLoaded = false;
}

void MaxMediationController::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {
    Debug::Log("MRec ad clicked");
}

void MaxMediationController::OnMRecAdNothing(const std::string&, const AdInfo&) {}

void MaxMediationController::ShowMREC() {
    // Records that the rectangle was asked for, not that an ad is visible; isMRECLoaded tells
    // whether the last load succeeded.
    isMrecShowed = true;
    MaxSdk::ShowMRec(AppConfig::MAX_MREC_ID());
}

void MaxMediationController::HideMREC() {
    isMrecShowed = false;
    MaxSdk::HideMRec(AppConfig::MAX_MREC_ID());
}

void MaxMediationController::UpdateMRECPosition(AdMRECPlacement placement) {
    const std::string unit = AppConfig::MAX_MREC_ID();
    switch (placement) {
        case AdMRECPlacement::top:
            MaxSdk::UpdateMRecPosition(unit, MaxSdk::AdViewPosition::TopCenter);
            break;
        case AdMRECPlacement::bottom:
            MaxSdk::UpdateMRecPosition(unit, MaxSdk::AdViewPosition::BottomCenter);
            break;
        case AdMRECPlacement::mrec_loading:
            MaxSdk::UpdateMRecPosition(unit, MrecCenteredX(), MrecLoadingY());
            break;
        // These placements have no position of their own. They still set the default one, so the
        // rectangle does not stay where an earlier placement left it.
        case AdMRECPlacement::none:
        case AdMRECPlacement::mrec_other:
        case AdMRECPlacement::mrec_levelup:
            MaxSdk::UpdateMRecPosition(unit, MrecCenteredX(), MrecDefaultY());
            break;
    }
}

// Ad revenue ----------------------------------------------------------------------

void MaxMediationController::OnAdRevenuePaidEvent(const std::string&, const AdInfo& impressionData) {
    const double revenue = impressionData.Revenue;
    // One handler serves all five formats, and AdFormat tells them apart in the report. MAX gives
    // revenue in US dollars, hence the fixed currency; Firebase needs it beside the value to count
    // it as revenue.
    engine::sdk::FirebaseAnalytics::LogEvent("ad_impression", {
                                                                  {"ad_platform", "AppLovin"},
                                                                  {"ad_source", impressionData.NetworkName},
                                                                  {"ad_unit_name", impressionData.AdUnitIdentifier},
                                                                  {"ad_format", impressionData.AdFormat},
                                                                  {"value", revenue},
                                                                  {"currency", "USD"},
                                                              });
    // Adjust recognises MAX revenue by this source name, so the string must stay exactly as it is.
    engine::sdk::AdjustAdRevenue adRevenue("applovin_max_sdk");
    adRevenue.SetRevenue(revenue, "USD");
    adRevenue.SetAdRevenueNetwork(impressionData.NetworkName);
    adRevenue.SetAdRevenueUnit(impressionData.AdUnitIdentifier);
    adRevenue.SetAdRevenuePlacement(impressionData.Placement);
    engine::sdk::Adjust::TrackAdRevenue(adRevenue);
    // Ad-unit ids ship in every build, so the line names the unit; keys and tokens never reach it.
    Debug::Logf("Send AdRevenue Adjust and Firebase: Revenue: ", revenue, ", AdNetwork: ", impressionData.NetworkName,
                ", AdUnit: ", impressionData.AdUnitIdentifier, ", AdFormat: ", impressionData.AdFormat);
}

}  // namespace game
