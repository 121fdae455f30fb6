/*
 * Runs a FirebaseController against simulated SDKs and checks which source its records end up
 * with: the built-in text, the cached text in PlayerPrefs or a fetched remote value. At start a
 * readable cache beats the built-in record, and a fetched value that is accepted then replaces
 * both. Most tests prepare the simulators and the cache first and then call StartAndSettle,
 * because the controller reads them while it starts. Results are read from the controller's public
 * records, the cache, the log and the big banner callback. The remaining tests cover the lookups
 * per toy, the analytics events and the ad revenue record, which need no fetch.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/sdk/AttributionSimulator.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/Simulators.h"
#include "game/resources/BuiltInRecords.h"
#include "game/shell/FirebaseController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;
using engine::sdk::FirebaseSimulator;

namespace {

// Entry i here and entry i of kBuiltInNames belong to the same record, so the two arrays must keep
// the same order and length. Index 0 is the ads config, which one test below leaves out by
// starting its loop at 1.
const char* const kCacheKeys[] = {"CONFIGADS_data", "GAME_ID_data", "FORTUNE_COOKIES_data",
                                  "OPTIMIZE_data",  "RELAX_data",   "MODELOFFERDATA_data"};
const char* const kBuiltInNames[] = {"ConfigAds", "Game_ID", "Fortune_Cookies",
                                     "Optimize",  "Relax",   "ModelOfferData"};

// A missing record turns into an empty string here, so callers can compare the result directly
// with a cached string.
std::string BuiltIn(const std::string& name) {
    return Resources::LoadText(name).value_or("");
}

}  // namespace

class FirebaseControllerTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The records must exist before a controller starts, since a start without a cache copies
        // them into PlayerPrefs.
        AddBuiltInRecords();
    }

    // A started controller after the SDK answers: dependency check, fetch and activation.
    FirebaseController* StartAndSettle() {
        {
            // The inner block closes the build scope before time is stepped, so both components
            // and the callback are in place when the first frame runs.
            BuildScope build;
            auto* go = GameObject::Create("Firebase");
            go->AddComponent<RegisteredSingletonInit>();
            controller = go->AddComponent<FirebaseController>();
            // The callback writes into the fixture, so a bigBanner that is still empty after the
            // start means that no banner was handed on.
            controller->onBigBannerAdsData = [this](const BigBannerAdsData& b) { bigBanner = b; };
        }
        // The SDK answers arrive as engine time passes. The tests check results straight after
        // this call, so the step has to be long enough for the whole chain.
        StepSeconds(1.5);
        return controller;
    }

    // Points to the controller of the latest StartAndSettle call. A test that starts several
    // controllers uses it to destroy the previous one.
    FirebaseController* controller = nullptr;
    std::optional<BigBannerAdsData> bigBanner;
};

// With an empty cache and no server values, the built-in records must reach both the cache and
// memory, and the fetch that follows must change neither.
TEST_F(FirebaseControllerTest, FirstStartCachesEveryBuiltInRecordAndLoadsThem) {
    auto* fc = StartAndSettle();
    EXPECT_EQ(ErrorCount(), 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(kCacheKeys[i]);
        EXPECT_EQ(PlayerPrefs::GetString(kCacheKeys[i]), BuiltIn(kBuiltInNames[i]));
        // Exactly one save per key also shows that the fetch without values did not write the
        // defaults a second time.
        EXPECT_EQ(log.Count(std::string("Save default ") + kCacheKeys[i]), 1);
    }
    // The device id list and the big banner get no cache entry at the first start, although both
    // do have built-in values, as the checks further down show.
    EXPECT_FALSE(PlayerPrefs::HasKey("DEVICEID_TEST_ADSMAXDEBUG_data"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BIGBANNERADSDATA_data"));

    EXPECT_GT(fc->configAds.StartToyCount, 0);
    EXPECT_GT(fc->configAds.TimeCheckforNextAd, 0);
    EXPECT_TRUE(fc->configAds.fortuneCookiesOn);
    EXPECT_GE(fc->fortuneCookiesDatas.size(), 30u);
    for (auto& f : fc->fortuneCookiesDatas) EXPECT_FALSE(f.message.empty()) << f.id;
    EXPECT_FALSE(fc->deviceidTestAdsmaxdebugs.empty());

    // 64 upper-case ids, a few new and hot; every toy has positive quotas and a relax score.
    ASSERT_EQ(fc->toyDatas.size(), 64u);
    // Sets drop duplicates, so a size of 64 after the loop proves that no two toys share an id.
    std::set<std::string> ids;
    std::set<int> tags;
    for (auto& toy : fc->toyDatas) {
        SCOPED_TRACE(toy.id);
        ids.insert(toy.id);
        tags.insert(toy.tag);
        // The cast is needed because std::islower is undefined for a negative char. Checking for
        // lower case, not for upper case, lets digits and signs pass.
        for (char ch : toy.id) EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch)));
        auto quota = fc->GetQuotaContinue(toy.id);
        EXPECT_GT(quota.Quota_Before, 0);
        EXPECT_GT(quota.Quota_After, 0);
        EXPECT_GT(fc->GetDataProcessRelax(toy.id).Score, 0);
        auto offer = fc->GetModelOfferData(toy.id);
        EXPECT_GT(offer.Quota_Model, 0);
        EXPECT_GT(offer.Cooldown, 0);
    }
    EXPECT_EQ(ids.size(), 64u);
    for (const char* id : {"BOBATEA", "XUCXAC", "BIA", "THACH", "VOTDIEN", "AOGIAC"})
        EXPECT_TRUE(ids.count(id)) << id;
    // Comparing the whole set demands that each of the tags 0, 1 and 2 occurs at least once and
    // that no other tag does.
    EXPECT_EQ(tags, (std::set<int>{0, 1, 2}));

    // No remote values: nothing replaced, the built-in big banner handed on, the callback run once.
    EXPECT_TRUE(fc->isFetchComplete);
    EXPECT_TRUE(fc->isFetchCompleted);
    EXPECT_TRUE(log.Contains("No ConfigAds_data"));
    ASSERT_TRUE(bigBanner);
    EXPECT_TRUE(bigBanner->active);
    EXPECT_EQ(bigBanner->timeDelay, 3);
    EXPECT_EQ(log.Count("complete fetch remote config"), 1);
    EXPECT_EQ(log.Count("InitFirebase Action Call"), 1);

    // Once started, InitFirebase only runs the new callback.
    int calls = 0;
    // The second call must run its callback without going back to the server, hence one call but
    // still a fetch count of 1.
    fc->InitFirebase([&] { ++calls; });
    StepSeconds(1.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(FirebaseSimulator::FetchCount(), 1);
}

// The unavailable dependency status keeps the fetch from running, so what the records hold can
// only come from the cache or the built-in text.
TEST_F(FirebaseControllerTest, CacheWinsAtStartAndABadCacheIsRewrittenFromTheBuiltInRecord) {
    FirebaseSimulator::Settings().dependencyStatus = engine::sdk::DependencyStatus::UnavailableOther;
    // A valid but partial record: it must be used as it is and not be filled up from the built-in
    // one.
    PlayerPrefs::SetString("CONFIGADS_data", R"({"HomeCount": 9})");
    struct Bad {
        const char* key;
        const char* text;
    };
    // Each text fails in its own way. The last three are valid JSON with a wrong field type: a
    // quoted number, a fraction where a whole number is expected, and a number where an id string
    // is expected.
    const Bad bad[] = {
        {"GAME_ID_data", "[{\"id\": \"BIA\"},"},                   // cut short
        {"FORTUNE_COOKIES_data", R"({"id": 1, "message": "x"})"},  // an object for a list
        {"OPTIMIZE_data", R"([{"ID_Game": "BIA", "Quota_Before": "3"}])"},
        {"RELAX_data", R"([{"ID": "BIA", "Score": 2.5}])"},
        {"MODELOFFERDATA_data", R"([{"ID_Game": 7}])"},
    };
    // The cache has to be filled before the controller starts, since that is when it is read.
    for (auto& b : bad) PlayerPrefs::SetString(b.key, b.text);

    auto* fc = StartAndSettle();
    // The cached value wins over the built-in one, and its missing keys read as zero.
    EXPECT_EQ(fc->configAds.HomeCount, 9);
    EXPECT_EQ(fc->configAds.StartToyCount, 0);
    EXPECT_FALSE(fc->configAds.fortuneCookiesOn);
    EXPECT_EQ(log.Count("Save default CONFIGADS_data"), 0);
    // Starts at 1 because entry 0 holds the good cached config, which must not be overwritten.
    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE(kCacheKeys[i]);
        // The broken text is replaced in the cache too, not only passed over in memory, so the
        // next start finds a record that parses.
        EXPECT_EQ(PlayerPrefs::GetString(kCacheKeys[i]), BuiltIn(kBuiltInNames[i]));
        EXPECT_TRUE(
            log.ContainsSubstring(std::string(kCacheKeys[i]) + " does not parse, using the built-in record"));
    }
    EXPECT_EQ(fc->toyDatas.size(), 64u);
    EXPECT_GE(fc->fortuneCookiesDatas.size(), 30u);
    EXPECT_GT(fc->GetQuotaContinue("BIA").Quota_Before, 0);
    EXPECT_GT(fc->GetDataProcessRelax("BIA").Score, 0);
    EXPECT_GT(fc->GetModelOfferData("BIA").Quota_Model, 0);
}

// Each remote key must update its record, its cache entry and the log within a single run, with no
// restart in between.
TEST_F(FirebaseControllerTest, FetchedValuesTakeEffectInTheSameRunAndAreCached) {
    // The check runs once the controller has settled. The cases write it as a generic lambda,
    // which receives the controller as const through the std::function type.
    struct Case {
        const char* key;
        const char* value;
        std::function<void(const FirebaseController&)> check;
    };
    const std::vector<Case> cases = {
        {"ConfigAds", R"({"HomeCount": 5})",
         [](auto& fc) {
             EXPECT_EQ(fc.configAds.HomeCount, 5);
             // A fetched record replaces the whole struct. StartToyCount is 3 in the built-in
             // config, but the fetched text leaves it out, so it becomes 0 and does not keep the
             // 3.
             EXPECT_EQ(fc.configAds.StartToyCount, 0);
             EXPECT_EQ(fc.configAds.TimeCheckforNextAd, 0);
             EXPECT_FALSE(fc.configAds.isResetSkinModelNewDay);
         }},
        {"Game_ID", R"([{"id": "BIA", "tag": 2}, {"id": "NEWTOY"}])",
         [](auto& fc) {
             // Guards the indexing below. A failed ASSERT returns from this lambda only, so the
             // remaining cases are still checked.
             ASSERT_EQ(fc.toyDatas.size(), 2u);
             EXPECT_EQ(fc.toyDatas[0].tag, 2);
             EXPECT_EQ(fc.toyDatas[1].id, "NEWTOY");
         }},
        {"Fortune_Cookies", R"([{"id": 4, "message": "Hi"}])",
         [](auto& fc) {
             ASSERT_EQ(fc.fortuneCookiesDatas.size(), 1u);
             EXPECT_EQ(fc.fortuneCookiesDatas[0].message, "Hi");
         }},
        {"Optimize", R"([{"ID_Game": "BIA", "Quota_Before": 3, "Quota_After": 4}])",
         [](auto& fc) {
             EXPECT_EQ(fc.GetQuotaContinue("BIA"), PopupContinueData("BIA", 3, 4));
             // Lists are replaced and not merged: SLIME is absent from the fetched list, so the
             // lookup answers with zero quotas under the id that was asked for.
             EXPECT_EQ(fc.GetQuotaContinue("SLIME"), PopupContinueData("SLIME", 0, 0));
         }},
        {"Relax", R"([{"ID": "BIA", "Score": 25}])",
         [](auto& fc) { EXPECT_EQ(fc.GetDataProcessRelax("BIA").Score, 25); }},
        {"ModelOfferData", R"([{"ID_Game": "BIA", "Quota_Model": 2, "Cooldown": 9}])",
         [](auto& fc) { EXPECT_EQ(fc.GetModelOfferData("BIA"), ModelOfferData("BIA", 2, 9)); }},
        {"deviceid_test_adsmaxdebug", R"([{"id": "A1"}, {"id": "B2"}])",
         [](auto& fc) {
             ASSERT_EQ(fc.deviceidTestAdsmaxdebugs.size(), 2u);
             EXPECT_EQ(fc.deviceidTestAdsmaxdebugs[1].id, "B2");
         }},
    };
    // All values go to the server before the start, so one fetch delivers them together.
    for (auto& c : cases) FirebaseSimulator::SetServerValue(c.key, c.value);
    FirebaseSimulator::SetServerValue("BigBannerAdsData", R"({"active": false, "timeDelay": 5})");

    auto* fc = StartAndSettle();
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_TRUE(fc->isFetchCompleted);
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.check(*fc);
        std::string NAME = c.key;
        // The cache key is the remote key in upper case plus a suffix that stays in lower case:
        // Fortune_Cookies becomes FORTUNE_COOKIES_data.
        for (auto& ch : NAME) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The cache holds the server's text character for character, not a record written out
        // again, so keys that the server left out stay out.
        EXPECT_EQ(PlayerPrefs::GetString(NAME + "_data"), c.value);
        EXPECT_TRUE(log.Contains("Reset " + NAME + "_data Config: " + c.value));
    }
    // The big banner is handed on but never cached.
    ASSERT_TRUE(bigBanner);
    EXPECT_FALSE(bigBanner->active);
    EXPECT_EQ(bigBanner->timeDelay, 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("BIGBANNERADSDATA_data"));
}

// A remote value that can't be read must not damage what is already there, and must not stop the
// other values of the same fetch.
TEST_F(FirebaseControllerTest, BadOrEmptyRemoteValuesLeaveRecordAndCache) {
    struct Case {
        const char* key;
        const char* cacheKey;
        const char* value;
        const char* log;
    };
    // The first four are broken JSON, a number for an id, a fraction for a quota and an object for
    // a list. The empty string in the last case counts as no value at all, so it logs the same
    // kind of line as a key the server doesn't have.
    const Case cases[] = {
        {"ConfigAds", "CONFIGADS_data", "{\"HomeCount\": ", "Remote ConfigAds does not parse"},
        {"Game_ID", "GAME_ID_data", R"([{"id": 5}])", "Remote Game_ID does not parse"},
        {"Optimize", "OPTIMIZE_data", R"([{"ID_Game": "BIA", "Quota_Before": 1.5}])",
         "Remote Optimize does not parse"},
        {"Relax", "RELAX_data", R"({"ID": "BIA", "Score": 3})", "Remote Relax does not parse"},
        {"ModelOfferData", "MODELOFFERDATA_data", "", "No ModelOfferData_data"},
    };
    for (auto& c : cases) FirebaseSimulator::SetServerValue(c.key, c.value);
    FirebaseSimulator::SetServerValue("Fortune_Cookies", R"([{"id": 1, "message": "Still fetched"}])");
    // The text "yes" is not a boolean, so this banner fails on its type.
    FirebaseSimulator::SetServerValue("BigBannerAdsData", R"({"active": "yes"})");

    auto* fc = StartAndSettle();
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(log.ContainsSubstring(c.log));
        // The remote key is also the name of the built-in record, so it serves for both lookups.
        // The cache still holds the text that the start saved there.
        EXPECT_EQ(PlayerPrefs::GetString(c.cacheKey), BuiltIn(c.key));
    }
    // The built-in config has 3 here. Had the cut-off text been applied in part, the fields it
    // doesn't reach would read 0.
    EXPECT_EQ(fc->configAds.StartToyCount, 3);
    EXPECT_EQ(fc->toyDatas.size(), 64u);
    EXPECT_GT(fc->GetQuotaContinue("BIA").Quota_Before, 0);
    EXPECT_GT(fc->GetDataProcessRelax("BIA").Score, 0);
    EXPECT_GT(fc->GetModelOfferData("BIA").Quota_Model, 0);
    // A good value in the same fetch still counts; a bad big banner is not handed on.
    ASSERT_EQ(fc->fortuneCookiesDatas.size(), 1u);
    EXPECT_FALSE(bigBanner);
    EXPECT_TRUE(fc->isFetchCompleted);
    EXPECT_EQ(log.Count("InitFirebase Action Call"), 1);
}

// Walks through the ways a start can end and ties each to the two flags, the callback, the banner
// and the log.
TEST_F(FirebaseControllerTest, StartOutcomesBySdkState) {
    struct Case {
        const char* name;
        // Changes the simulator's settings for one case. The last case leaves them at their
        // defaults, which let the fetch succeed.
        std::function<void(engine::sdk::FirebaseSettings&)> set;
        int fetches;
        bool started, completed, callback;
        const char* log;
    };
    // Only missing dependencies hold back the started flag and the callback. A faulted fetch or an
    // absent remote config still runs the callback, so game start does not hang on the network.
    // The faulted fetch is not counted as a fetch, hence 0.
    const Case cases[] = {
        {"dependencies missing",
         [](auto& s) { s.dependencyStatus = engine::sdk::DependencyStatus::UnavailableMissing; }, 0, false,
         false, false, "Could not resolve all Firebase dependencies: UnavailableMissing"},
        {"fetch faulted", [](auto& s) { s.fetchFaults = true; }, 0, true, false, true,
         "cant fetch remote config"},
        {"no remote config", [](auto& s) { s.remoteConfigAvailable = false; }, 0, true, false, true,
         "GetDevice LoadRs"},
        {"fetch completed", [](auto&) {}, 1, true, true, true, "GetDevice Null:"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so simulators, queued SDK work, cache, log and banner are
        // cleared each time. Otherwise a cache written in one case would win at the start of the
        // next, and the log counts would add up.
        engine::sdk::Simulators::ResetAll();
        engine::sdk::SdkQueue::Instance().Reset();
        PlayerPrefs::DeleteAll();
        log.Clear();
        bigBanner.reset();
        // Null in the first round. Later it is the controller of the previous case, which must not
        // stay beside the new one.
        if (controller) Destroy(controller->gameObject());
        FirebaseSimulator::SetServerValue("ConfigAds", R"({"HomeCount": 5})");
        // Comes after the resets above so that they can't undo the case's setting.
        c.set(FirebaseSimulator::Settings());

        auto* fc = StartAndSettle();
        EXPECT_EQ(FirebaseSimulator::FetchCount(), c.fetches);
        EXPECT_EQ(fc->isFetchComplete, c.started);
        EXPECT_EQ(fc->isFetchCompleted, c.completed);
        EXPECT_EQ(log.Count("InitFirebase Action Call"), c.callback ? 1 : 0);
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_EQ(bigBanner.has_value(), c.completed);
        // Without a completed fetch the built-in records stay in force.
        EXPECT_EQ(fc->configAds.HomeCount, c.completed ? 5 : 2);
        EXPECT_EQ(fc->toyDatas.size(), 64u);
    }
}

// The lists are filled by hand and no time is stepped, so neither the cache nor a fetch plays a
// part in the lookups.
TEST_F(FirebaseControllerTest, PerToyLookupsMatchTheExactIdAndHandOutCopies) {
    auto* fc = GameObject::Create("Firebase")->AddComponent<FirebaseController>();
    // The entry in mixed case comes first to catch a search that ignores case, and the second
    // BOBATEA to catch one that takes the last match.
    fc->popupContinueDatas = {{"BobaTea", 1, 1}, {"BOBATEA", 30, 40}, {"BOBATEA", 99, 99}};
    fc->processRelaxDatas = {{"BOBATEA", 12}};
    fc->modelOfferDatas = {{"BOBATEA", 20, 60}};
    std::string running;
    // Captures the local string by reference, so assigning to running changes which toy the
    // lookups without an argument ask about.
    fc->runningToyId = [&] { return running; };

    struct Case {
        const char* id;
        PopupContinueData quota;
        ProcessRelaxData relax;
        ModelOfferData offer;
    };
    // An id without a match gives a record with that same id and zero numbers, and so does the
    // empty id. Callers therefore get a usable value in every row.
    const Case cases[] = {
        {"BOBATEA", {"BOBATEA", 30, 40}, {"BOBATEA", 12}, {"BOBATEA", 20, 60}},  // the first match
        {"bobatea", {"bobatea", 0, 0}, {"bobatea", 0}, {"bobatea", 0, 0}},       // case counts
        {"XUCXAC", {"XUCXAC", 0, 0}, {"XUCXAC", 0}, {"XUCXAC", 0, 0}},
        {"", {"", 0, 0}, {"", 0}, {"", 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        running = c.id;
        EXPECT_EQ(fc->GetQuotaContinue(), c.quota);
        EXPECT_EQ(fc->GetDataProcessRelax(), c.relax);
        EXPECT_EQ(fc->GetModelOfferData(), c.offer);
    }

    running = "BOBATEA";
    auto quota = fc->GetQuotaContinue();
    // Raises the local value from 30 to 40. The next lookup must still read 30 from the
    // controller's list.
    quota.Quota_Before = quota.Quota_After;
    EXPECT_EQ(fc->GetQuotaContinue().Quota_Before, 30);
}

// Parameters must keep their order and type, and an empty text is sent as an empty parameter, not
// dropped.
TEST_F(FirebaseControllerTest, FASetEventReachesAnalyticsWithItsParameters) {
    FirebaseController::FASetEvent("level_start_id", {{"source", "BIA"}});
    FirebaseController::FASetEvent("open_settings", {{"source", ""}});
    FirebaseController::FASetEvent("ad_check", {{"value", 0.25}, {"source", std::string("continueBIA")}});
    std::vector<std::string> seen;
    for (auto& e : FirebaseSimulator::AnalyticsEvents()) seen.push_back(e.ToString());
    EXPECT_EQ(seen, (std::vector<std::string>{"level_start_id(source=BIA)", "open_settings(source=)",
                                              "ad_check(value=0.25, source=continueBIA)"}));
    // The printed form alone would not tell the number 0.25 from the text "0.25", so the stored
    // type is checked as well.
    EXPECT_TRUE(std::holds_alternative<double>(FirebaseSimulator::AnalyticsEvents()[2].parameters[0].Value));
}

// Ad values arrive in millionths of the currency unit: 1500 becomes 0.0015 and 2000000 becomes 2.
TEST_F(FirebaseControllerTest, TrackImpressionDataToAdjustSendsTheRevenueRecord) {
    engine::sdk::AdapterResponseInfo adapter;
    adapter.AdSourceName = "AdMob Network";
    struct Case {
        const engine::sdk::AdapterResponseInfo* adapter;
        std::int64_t micros;
        const char* network;
        const char* unit;
        const char* log;
    };
    // Without adapter information the network name falls back to "Admob". With it, the adapter's
    // own source name is used.
    const Case cases[] = {
        {&adapter, 1500, "AdMob Network", "AdmobBannerAds",
         "Send AdRevenue Adjust: Revenue: 0.0015, Currency: USD, AdNetwork: AdMob Network, AdUnit: "
         "AdmobBannerAds"},
        {nullptr, 2000000, "Admob", "AdmobRewardAds",
         "Send AdRevenue Adjust: Revenue: 2, Currency: USD, AdNetwork: Admob, AdUnit: AdmobRewardAds"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.unit);
        engine::sdk::AdValue value;
        value.Value = c.micros;
        value.CurrencyCode = "USD";
        FirebaseController::TrackImpressionDataToAdjust(value, c.adapter, c.unit);
        // The newest record is the one just sent. The reference is used only within this round,
        // before another send can add to the list.
        const auto& r = engine::sdk::AttributionSimulator::AdRevenues().back().record;
        EXPECT_EQ(r.source, "admob_sdk");
        // The expected value is computed in float as well, since an exact comparison with a double
        // result could fail on rounding.
        EXPECT_EQ(r.revenue, static_cast<float>(c.micros) / 1000000.0f);
        EXPECT_EQ(r.currency, "USD");
        EXPECT_EQ(r.adRevenueNetwork, c.network);
        EXPECT_EQ(r.adRevenueUnit, c.unit);
        EXPECT_TRUE(log.Contains(c.log));
    }
    EXPECT_EQ(engine::sdk::AttributionSimulator::AdRevenues().size(), 2u);
}

// Checks the simulator values in the project's own config file against the controller's rules, so
// an edit there that breaks a record shows up here.
TEST_F(FirebaseControllerTest, ShippedSimulatorValuesFetchCleanly) {
    ASSERT_TRUE(engine::sdk::Simulators::LoadAndApply(TOYBOX_SOURCE_DIR "/config/simulators.json"));
    // Drops the messages of the loading step, so the lines found below come from the start and the
    // fetch.
    log.Clear();
    auto* fc = StartAndSettle();
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_TRUE(fc->isFetchCompleted);
    // These are the six keys with a built-in cache entry plus the device id list, which gets its
    // entry only from a fetch.
    for (const char* key : {"CONFIGADS_data", "GAME_ID_data", "FORTUNE_COOKIES_data", "OPTIMIZE_data",
                            "RELAX_data", "MODELOFFERDATA_data", "DEVICEID_TEST_ADSMAXDEBUG_data"})
        EXPECT_TRUE(log.ContainsSubstring(std::string("Reset ") + key + " Config: ")) << key;
    EXPECT_EQ(fc->toyDatas.size(), 64u);
    EXPECT_TRUE(bigBanner);
}

// Values that parse but can't be used are refused with a warning, as a wrong type is: the
// current record and the cache stay.
TEST_F(FirebaseControllerTest, UnusableRemoteValuesAreRejectedWithAWarning) {
    // The registry is shared by the whole process, so it is emptied first and then given a single
    // known toy.
    ToyRegistry::Clear();
    ToyRegistry::Register("BIA", "Test", [] { return GameObject::Create("BIA"); });
    struct Case {
        const char* key;
        const char* cacheKey;
        const char* value;
    };
    // The types are right, but the contents are not usable: a negative count, an empty catalogue,
    // a negative quota and a negative cooldown. One bad field refuses the whole record, even
    // though StartToyCount beside it is fine.
    const Case cases[] = {
        {"ConfigAds", "CONFIGADS_data", R"({"StartToyCount": 3, "HomeCount": -1})"},
        {"Game_ID", "GAME_ID_data", "[]"},
        {"Optimize", "OPTIMIZE_data", R"([{"ID_Game": "BIA", "Quota_Before": -1, "Quota_After": 5}])"},
        {"ModelOfferData", "MODELOFFERDATA_data", R"([{"ID_Game": "BIA", "Quota_Model": 3, "Cooldown": -5}])"},
    };
    for (auto& c : cases) FirebaseSimulator::SetServerValue(c.key, c.value);
    FirebaseSimulator::SetServerValue("BigBannerAdsData", R"({"active": true, "timeDelay": -3})");

    auto* fc = StartAndSettle();
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The word "rejected" sets these apart from texts that do not parse, which log a different
        // line.
        EXPECT_TRUE(log.ContainsSubstring(std::string("Remote ") + c.key + " rejected: "));
        EXPECT_EQ(PlayerPrefs::GetString(c.cacheKey), BuiltIn(c.key));
    }
    EXPECT_EQ(fc->configAds.HomeCount, 2);
    EXPECT_EQ(fc->toyDatas.size(), 64u);
    EXPECT_GT(fc->GetQuotaContinue("BIA").Quota_Before, 0);
    EXPECT_GE(fc->GetModelOfferData("BIA").Cooldown, 0);
    EXPECT_FALSE(bigBanner);
    // A refused value is a warning and must not raise the error count.
    EXPECT_EQ(ErrorCount(), 0);
    // Leaves no test toy behind for tests that run later in the same process.
    ToyRegistry::Clear();
}

// A catalogue may be well formed and still be useless: neither of its two ids is registered, so
// accepting it would leave the game without a toy to show.
TEST_F(FirebaseControllerTest, ACatalogueWithoutAnyToyOfThisBuildIsRejected) {
    ToyRegistry::Clear();
    ToyRegistry::Register("BIA", "Test", [] { return GameObject::Create("BIA"); });
    FirebaseSimulator::SetServerValue("Game_ID", R"([{"id": "NOSUCHTOY"}, {"id": "ALSONOT"}])");
    auto* fc = StartAndSettle();
    EXPECT_TRUE(log.ContainsSubstring("Remote Game_ID rejected: the catalogue names no toy of this build"));
    // The built-in catalogue stays whole although only BIA is registered here.
    EXPECT_EQ(fc->toyDatas.size(), 64u);
    EXPECT_EQ(PlayerPrefs::GetString("GAME_ID_data"), BuiltIn("Game_ID"));
    ToyRegistry::Clear();
}

// A huge remote text reaches the log as its start and its length.
TEST_F(FirebaseControllerTest, LoggedRemoteValuesAreCut) {
    std::string messages = "[";
    // Adds 20000 entries, each with a trailing comma. The last entry is appended after the loop
    // without one, which makes 20001 and keeps the JSON valid.
    for (int i = 0; i < 20000; ++i) messages += R"({"id": 1, "message": "a long fortune indeed"},)";
    messages += R"({"id": 2, "message": "last"}])";
    FirebaseSimulator::SetServerValue("Fortune_Cookies", messages);
    // Spaces between the brackets are allowed in JSON, so this is an empty list in a text of
    // 100002 characters. It tests the cut on a value that is long without having content.
    FirebaseSimulator::SetServerValue("deviceid_test_adsmaxdebug", "[" + std::string(100000, ' ') + "]");
    auto* fc = StartAndSettle();
    EXPECT_EQ(fc->fortuneCookiesDatas.size(), 20001u);  // the value itself is used whole
    EXPECT_TRUE(log.ContainsSubstring("(" + std::to_string(messages.size()) + " characters)"));
    // The limit holds for each log entry of the run, not only for those about the two long values.
    // The failure message is cut to 80 characters so that it doesn't print the long text itself.
    for (const auto& e : log.Entries()) EXPECT_LT(e.text.size(), 1000u) << e.text.substr(0, 80);
}
