// The records of the remote configuration (and their built-in texts): any text gives a
// record or a refusal with a reason, and a record it accepts writes back to text that
// reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "game/shell/BigBannerAdsData.h"
#include "game/shell/ConfigAds.h"
#include "game/shell/DeviceidTestAdsmaxdebug.h"
#include "game/shell/FortuneCookiesData.h"
#include "game/shell/ModelOfferData.h"
#include "game/shell/PopupContinueData.h"
#include "game/shell/ProcessRelaxData.h"
#include "game/shell/ToyData.h"

namespace {

// Reads the text as a T, writes it, reads that and writes it again. The two written texts are
// compared, not the input, which may differ in spacing or key order and still mean the same. A
// refusal is a normal outcome as long as it carries a reason.
template <class T>
void ReadBack(std::string_view text, const char* name) {
    // The braces zero the plain fields of a simple record, so one missing from the text does not
    // hold a random value.
    T record{};
    std::string error;
    if (!engine::FromJsonText(text, record, &error)) {
        FUZZ_CHECK(!error.empty(), std::string(name) + ": a refused text gives no reason");
        return;
    }
    const std::string written = engine::ToJsonText(record);
    T again{};
    FUZZ_CHECK(engine::FromJsonText(written, again, &error),
               std::string(name) + ": written text does not read back: " + error);
    FUZZ_CHECK(engine::ToJsonText(again) == written, std::string(name) + ": written text reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The target runs a great many times; console output would slow it and bury the failure
    // message.
    engine::Debug::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input has no terminating zero, so its length must travel with it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each record type gets the same bytes, so one input exercises all the readers. The names only
    // label failures.
    ReadBack<game::ConfigAds>(text, "ConfigAds");
    ReadBack<std::vector<game::ToyData>>(text, "Game_ID");
    ReadBack<std::vector<game::FortuneCookiesData>>(text, "Fortune_Cookies");
    ReadBack<std::vector<game::PopupContinueData>>(text, "Optimize");
    ReadBack<std::vector<game::ProcessRelaxData>>(text, "Relax");
    ReadBack<std::vector<game::ModelOfferData>>(text, "ModelOfferData");
    ReadBack<std::vector<game::DeviceidTestAdsmaxdebug>>(text, "deviceid_test_adsmaxdebug");
    ReadBack<game::BigBannerAdsData>(text, "BigBannerAdsData");
    return 0;
}
