#pragma once
// Types of the ad mediation SDK as its callbacks hand them out.
#include <string>

namespace engine::sdk {

class MaxSdkBase {
  public:
    enum class ErrorCode {
        Unspecified = -1,
        NoFill = 204,
        AdLoadFailed = -5001,
        AdDisplayFailed = -4205,
        NetworkError = -1000,
        NetworkTimeout = -1001,
        NoNetwork = -1009,
        FullscreenAdAlreadyShowing = -23,
        FullscreenAdNotReady = -24,
        InvalidAdUnitId = -5603,
        SdkNotInitialized = -5604,
    };

    // Screen positions of banners and medium rectangles.
    enum class AdViewPosition {
        TopLeft,
        TopCenter,
        TopRight,
        Centered,
        CenterLeft,
        CenterRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
    };
    using BannerPosition = AdViewPosition;

    struct AdInfo {
        std::string AdUnitIdentifier;
        std::string AdFormat;  // "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC" unless the settings say
        std::string NetworkName;
        std::string NetworkPlacement;
        std::string Placement;  // the placement passed to Show, else the simulator's setting; may be empty
        std::string CreativeIdentifier;
        double Revenue = 0;  // US dollars; zero and negative values are passed on as they are
        std::string RevenuePrecision;
    };

    struct ErrorInfo {
        ErrorCode Code = ErrorCode::Unspecified;
        std::string Message;
    };

    struct Reward {
        std::string Label;
        int Amount = 0;
    };

    struct SdkConfiguration {
        bool IsSuccessfullyInitialized = true;
        std::string CountryCode;
    };

    struct Color {
        float r = 0, g = 0, b = 0, a = 1;
    };
};

// Names as the enumerations print ("NoFill", "BottomCenter"); found by Logf through ADL.
std::string Text(MaxSdkBase::ErrorCode code);
std::string Text(MaxSdkBase::AdViewPosition position);
// Parses a name back; false when unknown.
bool Parse(const std::string& name, MaxSdkBase::ErrorCode& out);
bool Parse(const std::string& name, MaxSdkBase::AdViewPosition& out);

}  // namespace engine::sdk
