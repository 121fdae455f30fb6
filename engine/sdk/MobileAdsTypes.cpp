/*
 * Builds one-line text for the ad records and enum values. The adapter's text is nested inside
 * that of ResponseInfo, so a format change there shows in both.
 */
#include "engine/sdk/MobileAdsTypes.h"

#include "engine/Format.h"

namespace engine::sdk {

std::string AdapterResponseInfo::ToString() const {
    return Cat("{ AdSourceName: ", AdSourceName, ", AdSourceId: ", AdSourceId,
               ", AdapterClassName: ", AdapterClassName, ", LatencyMillis: ", LatencyMillis, " }");
}

// With no loaded adapter, the word null stands where the adapter's text would be.
std::string ResponseInfo::ToString() const {
    return Cat("{ ResponseId: ", responseId_, ", LoadedAdapter: ", loaded_ ? loaded_->ToString() : "null",
               " }");
}

// LoadAdError inherits this unchanged, so its text leaves out the ResponseInfo.
std::string AdError::ToString() const {
    return Cat("{ Code: ", code_, ", Message: ", message_, ", Domain: ", domain_, " }");
}

std::string Text(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

std::string Text(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
        case AdPosition::Custom:
            return "Custom";
    }
    // Reached just for a value outside the enumerators.
    return "";
}

}  // namespace engine::sdk
