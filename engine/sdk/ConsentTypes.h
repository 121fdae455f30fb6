#pragma once
// Records of the consent SDK: request parameters, debug settings, form errors.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdk {

enum class DebugGeography { Disabled, EEA, NotEEA };
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentDebugSettings {
    engine::sdk::DebugGeography DebugGeography = engine::sdk::DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    std::optional<engine::sdk::ConsentDebugSettings> ConsentDebugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

// Answers of the consent SDK: no value means no error.
using FormErrorCallback = std::function<void(const std::optional<FormError>&)>;

std::string Text(DebugGeography geography);
std::string Text(ConsentStatus status);

}  // namespace engine::sdk
