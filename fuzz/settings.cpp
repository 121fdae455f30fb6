// The game's settings file: any text loads or is refused with no settings left, and every
// documented key reads from what was loaded without harm.
#include "engine/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/Log.h"

using engine::Settings;

namespace {

constexpr const char* kStringKeys[] = {
    "app.applicationId",
    "app.privacyUrl",
    "max.sdkKey",
    "max.rewardedId",
    "max.interstitialId",
    "max.bannerId",
    "max.mrecId",
    "max.appOpenId",
    "adjust.appToken",
    "admob.appId",
    "admob.appOpenId",
    "admob.rewardedId",
    "admob.interstitialId",
    "admob.bannerId",
    "admob.bigBannerId",
    "testDevices.admobId",
    "testDevices.admobUuid",
    // Odd paths: empty parts, a trailing or leading dot.
    "",
    ".",
    "app.",
    ".app",
    "app..privacyUrl",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool loaded = Settings::LoadText(text, "fuzz input");
    if (!loaded)
        for (const char* key : kStringKeys)
            FUZZ_CHECK(!Settings::Has(key), std::string("a refused file left \"") + key + "\"");
    for (const char* key : kStringKeys) {
        Settings::Has(key);
        Settings::GetString(key, "default");
    }
    Settings::GetStringList("testDevices.consentIds");
    Settings::GetStringList("app");
    Settings::Clear();
    return 0;
}
