#pragma once
// The app's tuning and its analytics front. Each record starts from a built-in
// text record, is cached in the preferences under "<NAME>_data", and is replaced
// by the remote value after a completed fetch. Text is parsed before it is
// cached, so a bad value never reaches the cache; a bad cache at start-up falls
// back to the built-in record and is rewritten.
#include <functional>
#include <string>
#include <vector>

#include "engine/sdk/FirebaseAnalytics.h"
#include "engine/sdk/MobileAdsTypes.h"
#include "engine/sdk/Task.h"
#include "game/shell/BigBannerAdsData.h"
#include "game/shell/ConfigAds.h"
#include "game/shell/DeviceidTestAdsmaxdebug.h"
#include "game/shell/FortuneCookiesData.h"
#include "game/shell/ModelOfferData.h"
#include "game/shell/PopupContinueData.h"
#include "game/shell/ProcessRelaxData.h"
#include "game/shell/ToyData.h"
#include "game/toolkit/RegisteredSingleton.h"

namespace game {

class FirebaseController : public RegisteredSingleton<FirebaseController> {
  public:
    // Names of the built-in text records (engine::Resources). Each is also the
    // record's remote key, which names its cache key.
    std::string ConfigAds_TextAsset = "ConfigAds";
    std::string Game_ID_TextAsset = "Game_ID";
    std::string Fortune_Cookies_TextAsset = "Fortune_Cookies";
    std::string Optimize_TextAsset = "Optimize";
    std::string Relax_TextAsset = "Relax";
    std::string modelOffer_TextAsset = "ModelOfferData";

    ConfigAds configAds;
    std::vector<ToyData> toyDatas;
    std::vector<FortuneCookiesData> fortuneCookiesDatas;
    std::vector<PopupContinueData> popupContinueDatas;
    std::vector<ProcessRelaxData> processRelaxDatas;
    std::vector<ModelOfferData> modelOfferDatas;
    std::vector<DeviceidTestAdsmaxdebug> deviceidTestAdsmaxdebugs;

    bool isFetchComplete = false;            // the dependencies were available and a fetch was started
    std::function<void()> callInitComplete;  // run when the fetch has ended
    bool isFetchCompleted = false;           // a fetch completed and its values were activated and read

    // Wiring set by the scene builder. The running toy id (HovantaController.nameToySelect)
    // for the per-toy lookups without an argument; empty when unset.
    std::function<std::string()> runningToyId;
    // Receives the big-banner record after each completed fetch
    // (AdmobAdsController.bigBannerAdsData).
    std::function<void(const BigBannerAdsData&)> onBigBannerAdsData;

    void Start() override;

    void GetData();
    void InitFirebase(std::function<void()> callInitComplete);
    void OnFetchCompleted(const engine::sdk::Task<>& task);
    void GetRemoteData(const std::string& name);
    // The remote value of fileName when there is one, else the built-in record of that name.
    std::string GetDataRemote(const std::string& fileName) const;
    std::string GetDriveAdsMaxConfig() const;

    // Copies of the running toy's records (exact id, case counts); a missing
    // record gives the toy id and zeros.
    PopupContinueData GetQuotaContinue() const;
    ProcessRelaxData GetDataProcessRelax() const;
    ModelOfferData GetModelOfferData() const;
    PopupContinueData GetQuotaContinue(const std::string& toyId) const;
    ProcessRelaxData GetDataProcessRelax(const std::string& toyId) const;
    ModelOfferData GetModelOfferData(const std::string& toyId) const;

    static void FASetEvent(const std::string& name, std::vector<engine::sdk::Parameter> parameters = {});
    // adapterResponseInfo: null when the SDK gives no adapter information.
    static void TrackImpressionDataToAdjust(const engine::sdk::AdValue& adValue,
                                            const engine::sdk::AdapterResponseInfo* adapterResponseInfo,
                                            const std::string& nameAdUnit);

  private:
    enum class Record { ConfigAds, GameId, FortuneCookies, Optimize, Relax, ModelOffer, DeviceIds };

    void LoadCached(Record record, const std::string& name);
    // Replaces the record only when the whole text parses.
    bool ParseRecord(Record record, const std::string& text, std::string& error);
    void OnActivated(const engine::sdk::Task<bool>& task);
    void RunInitComplete();
    std::string RunningToyId() const;
};

}  // namespace game
