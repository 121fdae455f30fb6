/*
 * Translates the game's per-format calls into MaxSimulator calls that take a format argument. No
 * state lives here: the unit id passed in is the key under which the simulator finds the ad or
 * view. Full-screen formats go through Load, IsReady and Show, while banners and medium rectangles
 * are views that are created first and then shown, hidden, moved or destroyed.
 */
#include "engine/sdk/MaxSdk.h"

#include "engine/sdk/MaxSimulator.h"

namespace engine::sdk {

using F = MaxSimulator::Format;

void MaxSdk::SetSdkKey(const std::string& sdkKey) {
    MaxSimulator::SetSdkKey(sdkKey);
}
void MaxSdk::SetCreativeDebuggerEnabled(bool enabled) {
    MaxSimulator::SetCreativeDebuggerEnabled(enabled);
}
// The list of unit ids is ignored; units come into being when they are first used.
void MaxSdk::InitializeSdk(const std::vector<std::string>&) {
    MaxSimulator::InitializeSdk();
}
bool MaxSdk::IsInitialized() {
    return MaxSimulator::IsInitialized();
}

void MaxSdk::LoadInterstitial(const std::string& id) {
    MaxSimulator::Load(F::Interstitial, id);
}
bool MaxSdk::IsInterstitialReady(const std::string& id) {
    return MaxSimulator::IsReady(F::Interstitial, id);
}
// The custom data is dropped here, as in the other two full-screen Show calls, so it reaches
// neither the journal nor the events. The placement is passed on and appears in the ad info.
void MaxSdk::ShowInterstitial(const std::string& id, const std::string& placement, const std::string&) {
    MaxSimulator::Show(F::Interstitial, id, placement);
}

void MaxSdk::LoadRewardedAd(const std::string& id) {
    MaxSimulator::Load(F::Rewarded, id);
}
bool MaxSdk::IsRewardedAdReady(const std::string& id) {
    return MaxSimulator::IsReady(F::Rewarded, id);
}
void MaxSdk::ShowRewardedAd(const std::string& id, const std::string& placement, const std::string&) {
    MaxSimulator::Show(F::Rewarded, id, placement);
}

void MaxSdk::LoadAppOpenAd(const std::string& id) {
    MaxSimulator::Load(F::AppOpen, id);
}
bool MaxSdk::IsAppOpenAdReady(const std::string& id) {
    return MaxSimulator::IsReady(F::AppOpen, id);
}
void MaxSdk::ShowAppOpenAd(const std::string& id, const std::string& placement, const std::string&) {
    MaxSimulator::Show(F::AppOpen, id, placement);
}

void MaxSdk::CreateBanner(const std::string& id, BannerPosition position) {
    MaxSimulator::CreateView(F::Banner, id, position);
}
// No format is passed along with the id, because the simulator keeps all views in one map keyed by
// unit id. The same holds for the background colour.
void MaxSdk::SetBannerExtraParameter(const std::string& id, const std::string& key,
                                     const std::string& value) {
    MaxSimulator::SetExtraParameter(id, key, value);
}
void MaxSdk::SetBannerBackgroundColor(const std::string& id, Color color) {
    MaxSimulator::SetBackgroundColor(id, color);
}
// Visibility also drives revenue: a loaded creative pays once it is visible, so a banner that
// stays hidden raises no revenue event.
void MaxSdk::ShowBanner(const std::string& id) {
    MaxSimulator::SetViewVisible(F::Banner, id, true);
}
void MaxSdk::HideBanner(const std::string& id) {
    MaxSimulator::SetViewVisible(F::Banner, id, false);
}
// Asks for a new creative at once; while a load is already running the call is recorded and starts
// nothing.
void MaxSdk::LoadBanner(const std::string& id) {
    MaxSimulator::LoadView(F::Banner, id);
}
void MaxSdk::DestroyBanner(const std::string& id) {
    MaxSimulator::DestroyView(F::Banner, id);
}

void MaxSdk::CreateMRec(const std::string& id, AdViewPosition position) {
    MaxSimulator::CreateView(F::MRec, id, position);
}
void MaxSdk::CreateMRec(const std::string& id, float x, float y) {
    MaxSimulator::CreateView(F::MRec, id, x, y);
}
void MaxSdk::UpdateMRecPosition(const std::string& id, AdViewPosition position) {
    MaxSimulator::SetViewPosition(F::MRec, id, position);
}
// Switches the view to coordinates; the overload with a named position switches it back.
void MaxSdk::UpdateMRecPosition(const std::string& id, float x, float y) {
    MaxSimulator::SetViewPosition(F::MRec, id, x, y);
}
void MaxSdk::ShowMRec(const std::string& id) {
    MaxSimulator::SetViewVisible(F::MRec, id, true);
}
void MaxSdk::HideMRec(const std::string& id) {
    MaxSimulator::SetViewVisible(F::MRec, id, false);
}
void MaxSdk::LoadMRec(const std::string& id) {
    MaxSimulator::LoadView(F::MRec, id);
}
void MaxSdk::DestroyMRec(const std::string& id) {
    MaxSimulator::DestroyView(F::MRec, id);
}

float MaxSdkUtils::GetScreenDensity() {
    return MaxSimulator::ScreenDensity();
}

}  // namespace engine::sdk
