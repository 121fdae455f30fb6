/*
 * Plain value types whose members mostly carry defaults, so a record can be made empty and filled
 * in later. A failed load nests them: LoadAdError holds a ResponseInfo, which may hold an
 * AdapterResponseInfo, all stored by value. Getters that return a reference or pointer look into
 * the object itself, so the object must outlive what they return.
 */
#pragma once
// Records of the AdMob SDK: requests, sizes, positions, paid values, response
// information and errors, as its callbacks hand them out.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

struct AdRequest {};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

struct AdSize {
    // A marker rather than a real width: the adaptive factory below swaps it for 360.
    static constexpr int FullWidth = -1;
    enum class Type { Standard, AnchoredAdaptive };

    int Width = 320;
    int Height = 50;
    Type AdType = Type::Standard;

    // Declared here but defined after the struct, because AdSize is still incomplete inside its
    // own body.
    static const AdSize Banner;
    static const AdSize MediumRectangle;
    // The simulated device is 360 density-independent units wide, so the adaptive height is 56.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
        // FullWidth gives 360 by 56, and a width of 300 gives 300 by 56; the height doesn't depend
        // on the width.
        return {width == FullWidth ? 360 : width, 56, Type::AnchoredAdaptive};
    }
};

inline const AdSize AdSize::Banner{320, 50, AdSize::Type::Standard};
inline const AdSize AdSize::MediumRectangle{300, 250, AdSize::Type::Standard};

struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
    PrecisionType Precision = PrecisionType::Precise;
    // An amount of 0.0005 of the currency is stored as 500.
    std::int64_t Value = 0;  // micro-units of the currency
    std::string CurrencyCode;
};

struct AdapterResponseInfo {
    std::string AdSourceName;
    std::string AdSourceId;
    std::string AdSourceInstanceName;
    std::string AdapterClassName;
    std::int64_t LatencyMillis = 0;
    std::string ToString() const;
};

class ResponseInfo {
  public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::optional<AdapterResponseInfo> loaded)
        : responseId_(std::move(responseId)), loaded_(std::move(loaded)) {}

    const std::string& GetResponseId() const { return responseId_; }
    // nullptr when the SDK gives no information on the adapter that served the ad.
    const AdapterResponseInfo* GetLoadedAdapterResponseInfo() const { return loaded_ ? &*loaded_ : nullptr; }
    // Returns a copy, and an empty string when there is no adapter, so callers need no null check
    // here.
    std::string GetMediationAdapterClassName() const { return loaded_ ? loaded_->AdapterClassName : ""; }
    std::string ToString() const;

  private:
    std::string responseId_;
    // Empty means no adapter information. The pointer getter points into this member, so its
    // result is valid only while this ResponseInfo lives and keeps its adapter.
    std::optional<AdapterResponseInfo> loaded_;
};

class AdError {
  public:
    AdError() = default;
    // The default domain reaches LoadAdError too, since its constructor passes on just the code
    // and message. A default-constructed error has an empty domain instead.
    AdError(int code, std::string message, std::string domain = "com.google.android.gms.ads")
        : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}
    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    const std::string& GetDomain() const { return domain_; }
    std::string ToString() const;

  private:
    int code_ = 0;
    std::string message_;
    std::string domain_;
};

class LoadAdError : public AdError {
  public:
    LoadAdError() = default;
    LoadAdError(int code, std::string message, ResponseInfo info)
        : AdError(code, std::move(message)), info_(std::move(info)) {}
    const ResponseInfo& GetResponseInfo() const { return info_; }

  private:
    ResponseInfo info_;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

enum class AppState { Background, Foreground };

struct AdapterStatus {
    enum class State { NotReady, Ready };
    // An entry added without further setup counts as ready.
    State InitializationState = State::Ready;
    std::string Description;
    int Latency = 0;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
    const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters; }
};

struct RequestConfiguration {
    std::vector<std::string> TestDeviceIds;
};

std::string Text(AppState state);  // "Background", "Foreground"
std::string Text(AdPosition position);

}  // namespace engine::sdk
