#pragma once
// The native-ads plugin class "com.vrenta.nativeadsmaxplugin.NativeAdsMaxManual",
// called by static methods with a slot number. Its two status queries answer
// from per-slot scripts (consumed one answer per call, the last repeating; a
// load restarts the load script, a show the revenue script). Texts, Base64
// images (bad ones included) and revenue data come from the slot's settings.
#include <map>
#include <string>
#include <vector>

namespace engine::sdk {

struct NativeSlotSettings {
    std::vector<int> loadStatus{1};     // 0 loading, 1 loaded, 2 failed
    std::vector<int> revenueStatus{1};  // 0 waiting, 1 revenue received, 2 failed
    std::string title = "Simulated ad";
    std::string install = "Install";
    std::string body = "A simulated native ad.";
    std::string advertiser = "Simulator";
    std::string icon;  // Base64 image files; empty: no picture
    std::string imageContent;
    std::string adChoices;
    std::string ratingImage;
    double revenue = 0.0004;
    std::string networkName = "AppLovin";
    std::string placement;
    double starRating = 4.5;
    int adsLoaderId = 0;
};

struct NativeAdsSettings {
    bool present = true;   // false: the class is not found
    std::string adUnitId;  // the class's static field "adUnitId"
    int layoutId = 0;
    NativeSlotSettings slotDefaults;
    std::map<int, NativeSlotSettings> slots;
};

class NativeAdsPluginSimulator {
  public:
    static constexpr const char* ClassName = "com.vrenta.nativeadsmaxplugin.NativeAdsMaxManual";

    struct SlotState {
        bool created = false;
        std::string adUnitId;
        int loads = 0;
        int shows = 0;
        bool frameVisible = false;
        bool destroyed = false;
        std::size_t loadAnswers = 0;     // status answers since the last load
        std::size_t revenueAnswers = 0;  // since the last show
    };

    // Registers the class; it reads AndroidSimulator::Settings().nativeAds as they stand.
    static void Install();
    static bool Initialized();  // InitNativeAdsPlugin was called with an activity
    // The slot's settings in AndroidSimulator::Settings(); tests script it here
    // (a copy of slotDefaults until changed).
    static NativeSlotSettings& Slot(int idAds);
    static const SlotState* State(int idAds);
};

}  // namespace engine::sdk
