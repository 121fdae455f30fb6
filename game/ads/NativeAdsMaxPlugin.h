#pragma once
// Bridge to the Android native-ads plugin class, reached only by static calls by name.
// Native ads are named by a slot number (idAds) passed through unchanged; loading and
// revenue are learnt only by polling two status queries. The game only initialises the
// plugin at start; the other calls are in place for a native-ad panel.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/sdk/AndroidJavaClass.h"

namespace game {

class NativeAdsMaxPlugin : public engine::Component {
public:
    static constexpr const char* kPluginClass = "com.vrenta.nativeadsmaxplugin.NativeAdsMaxManual";
    static constexpr const char* kPlayerClass = "com.toybox.player.Player";
    static constexpr int kLoadPollLimit = 50;
    static constexpr int kRevenuePollLimit = 10;
    // Ad creatives are outside input: images above these limits fall back to the placeholder.
    static constexpr std::size_t kMaxImageTextLength = 8 * 1024 * 1024;
    static constexpr int kMaxImageSide = 2048;

    static NativeAdsMaxPlugin* Instance() { return instance_.get(); }

    NativeAdsMaxPlugin() = default;
    NativeAdsMaxPlugin(const NativeAdsMaxPlugin&) = delete;  // one bridge, never copied

    std::optional<engine::sdk::AndroidJavaClass> androidJavaNativeAds;
    bool isDontDestroyOnLoad = false;
    std::shared_ptr<engine::Texture2D> texture2DNull;  // the placeholder for a missing picture

    void Awake() override;
    void Start() override;

    void InitNativeAdsPlugin(const engine::sdk::AndroidJavaObject& activity);
    void CreateNativeAds(int idAds, const std::string& idAdUnit, std::function<void()> callInitSuccess,
                         std::function<void()> callError);
    void LoadNativeAds(int idAds, std::function<void()> callInit, std::function<void()> callError);
    void LoadNativeAdsStatus(int idAds, std::function<void()> callInit, std::function<void()> callError);
    void OnShowAdsNative(int idAds, std::function<void()> callStart, std::function<void()> callSuccess,
                         std::function<void()> callError);
    void CheckNativeAdsRevenue(int idAds, std::function<void()> callSuccess, std::function<void()> callError);
    void ShowFrameLayout(int idAds, bool isShow);
    void DestroyNativeAds(int idAds);
    void SetNativeLayout(int idAds);
    void ShowFrameTest();

    std::string GetTitleTxt(int idAds);
    std::string GetInstallTxt(int idAds);
    std::string GetBodyTxt(int idAds);
    std::string GetAdvertiserTxt(int idAds);
    std::shared_ptr<engine::Texture2D> GetIcon(int idAds);
    std::shared_ptr<engine::Texture2D> GetImageContent(int idAds);
    std::shared_ptr<engine::Texture2D> GetImageAdChoices(int idAds);
    std::shared_ptr<engine::Texture2D> GetStarRating(int idAds);
    double GetAdRevenue(int idAds);
    std::string GetNetworkName(int idAds);
    std::string GetPlacement(int idAds);
    double GetStarRatingDouble(int idAds);
    int GetIdAdsLoaders(int idAds);
    int GetIdLayoutNative();
    std::string GetAdUnitID();
    static std::string GetAdFormat() { return "Native"; }
    static std::string GetAdUnitName() { return "Native Ads Max"; }
    static void StaticMethodFromAndroid();

    // Clicks on the ad's elements go to the plugin's click methods.
    void RegisterIcon(engine::GameObject* obj, int idAds);
    void RegisterBodyText(engine::GameObject* obj, int idAds);
    void RegisterAdvertiserTxt(engine::GameObject* obj, int idAds);
    void RegisterTitle(engine::GameObject* obj, int idAds);
    void RegisterImageContent(engine::GameObject* obj, int idAds);
    void RegisterInstall(engine::GameObject* obj, int idAds);
    void RegisterAdChoces(engine::GameObject* obj, int idAds);
    void RegisterStarRating(engine::GameObject* obj, int idAds);

    // Base64 image file text as a texture; the placeholder when empty, too large or not an image.
    std::shared_ptr<engine::Texture2D> ImageFromBase64(const std::string& text) const;

private:
    engine::Coroutine IELoadStatus(int idAds, std::function<void()> callInit, std::function<void()> callError);
    engine::Coroutine IERevenueStatus(int idAds, std::function<void()> callSuccess, std::function<void()> callError);
    const engine::sdk::AndroidJavaClass& Plugin() const;
    void RegisterClick(engine::GameObject* obj, int idAds, const char* method);

    static inline engine::Ref<NativeAdsMaxPlugin> instance_;
};

}  // namespace game
