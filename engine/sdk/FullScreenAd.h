#pragma once
// What the AdMob full-screen formats share: their events, whether they can
// show, their response information. Hold them through std::shared_ptr, as the
// load callbacks hand them out; a destroyed or released ad delivers nothing more.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/AdMobSimulator.h"
#include "engine/sdk/MobileAdsTypes.h"
#include "engine/sdk/SdkEvent.h"

namespace engine::sdk {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    virtual ~FullScreenAd() = default;

    SdkEvent<const AdValue&> OnAdPaid;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<const AdError&> OnAdFullScreenContentFailed;

    bool CanShowAd() const { return !shown_ && !destroyed_; }
    const ResponseInfo& GetResponseInfo() const { return responseInfo_; }
    const std::string& GetAdUnitID() const { return adUnitId_; }
    void Destroy();

  protected:
    FullScreenAd(AdMobSimulator::Format format, std::string adUnitId, AdMobAdBehaviour behaviour);
    // Shared load: after the latency the callback gets the ad or the error.
    template <class T>
    static void LoadAs(AdMobSimulator::Format format, const std::string& adUnitId,
                       std::function<void(std::shared_ptr<T>, const std::optional<LoadAdError>&)> callback);
    void StartShow(std::function<void(const Reward&)> onReward);
    const char* Name() const;

  private:
    friend class AdMobSimulator;
    static void LoadImpl(
        AdMobSimulator::Format format, const std::string& adUnitId,
        std::function<std::shared_ptr<FullScreenAd>(const AdMobAdBehaviour&)> make,
        std::function<void(std::shared_ptr<FullScreenAd>, const std::optional<LoadAdError>&)> done);
    void Emit(const char* event);
    void EndShow(std::uint64_t token);
    void Close();  // the player closes it: ends the show at the next pump

    AdMobSimulator::Format format_;
    std::string adUnitId_;
    AdMobAdBehaviour behaviour_;
    ResponseInfo responseInfo_;
    std::function<void(const Reward&)> onReward_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::uint64_t token_ = 0;
};

template <class T>
void FullScreenAd::LoadAs(
    AdMobSimulator::Format format, const std::string& adUnitId,
    std::function<void(std::shared_ptr<T>, const std::optional<LoadAdError>&)> callback) {
    LoadImpl(
        format, adUnitId,
        [adUnitId](const AdMobAdBehaviour& b) -> std::shared_ptr<FullScreenAd> {
            return std::shared_ptr<T>(new T(adUnitId, b));
        },
        [callback](std::shared_ptr<FullScreenAd> ad, const std::optional<LoadAdError>& error) {
            if (callback) callback(std::static_pointer_cast<T>(ad), error);
        });
}

}  // namespace engine::sdk
