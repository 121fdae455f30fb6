/*
 * Exercises the native-ads bridge against a simulated Android plugin, so the tests run without a
 * device. A test scripts the plugin's settings or a slot's answers, builds the bridge with
 * MakeBridge, steps simulated time, and then compares callbacks, log lines and the journal of
 * plugin calls. The simulators hold this state globally, so anything scripted has to be in place
 * before the bridge reads it. The load and revenue polls are table-driven, with a row giving the
 * plugin's answers, the callbacks they lead to and the moment the poll ends.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/NativeAdsPluginSimulator.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/ui/Button.h"
#include "game/ads/NativeAdsMaxController.h"
#include "game/ads/NativeAdsMaxPlugin.h"
#include "support/EngineFixture.h"

using engine::sdk::AndroidSimulator;
using engine::sdk::NativeAdsPluginSimulator;
using game::NativeAdsMaxPlugin;

namespace {

// The expected log and journal texts below spell this slot out as 3, so a change here means
// changing those strings as well.
constexpr int kSlot = 3;
// A wait can end only on a frame, so a measured end may lie a little off the exact multiple of the
// poll interval.
constexpr double kTolerance = 2.5 * testsupport::kFrame;
// A 2 x 2 PNG: red, green on the top row; blue, half-transparent white below.
const char* const kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAE0lEQVR4nGP4z8DwHwyBNAg0AABJSQl4KKDbdwAAAABJRU5ErkJggg==";

// Gives `times` copies of `value` and then `last`: Repeat(0, 49, 1) is fifty answers, 49 zeros and
// a final 1. The round brackets matter, since braces would build a two-element vector from the
// same arguments.
std::vector<int> Repeat(int value, int times, int last) {
    std::vector<int> v(times, value);
    v.push_back(last);
    return v;
}

}  // namespace

class NativeAdsTest : public testsupport::EngineTest {
protected:
    // The build scope stays open until the return, which puts the placeholder in place before the
    // bridge's own start-up code runs. Callers step a frame afterwards when they need the plugin
    // started.
    NativeAdsMaxPlugin* MakeBridge() {
        engine::BuildScope build;
        auto* bridge = engine::GameObject::Create("NativeAdsMaxPlugin")->AddComponent<NativeAdsMaxPlugin>();
        bridge->texture2DNull = placeholder;
        return bridge;
    }
    int Count(const std::string& text) const { return engine::sdk::SdkJournal::Instance().Count(text); }

    // Tests compare the pointer itself, so a fallback is recognised by identity and not by its
    // size or colour.
    std::shared_ptr<engine::Texture2D> placeholder = engine::Texture2D::Create(1, 1);
};

TEST_F(NativeAdsTest, StartsThePluginWithTheHostActivityAndKeepsOneBridge) {
    auto* bridge = MakeBridge();
    // Added after the first bridge, so it is the duplicate that has to go. The Ref turns false
    // once its object is destroyed, which a raw pointer couldn't show.
    auto* second = engine::GameObject::Create("NativeAdsMaxPlugin (2)");
    second->AddComponent<NativeAdsMaxPlugin>();
    engine::Ref<engine::GameObject> secondRef(second);
    StepFrames(1);
    EXPECT_TRUE(log.Contains("Call InitNativeAdsPlugin"));
    EXPECT_TRUE(NativeAdsPluginSimulator::Initialized());
    EXPECT_EQ(NativeAdsMaxPlugin::Instance(), bridge);
    EXPECT_FALSE(secondRef);
    // A count of exactly one also shows that the duplicate didn't start the plugin a second time.
    EXPECT_EQ(Count("Android.NativeAdsMaxManual.InitNativeAdsPlugin(<PlayerActivity>)"), 1);
}

TEST_F(NativeAdsTest, AnUnreadableHostActivityIsPassedOnToTheCaller) {
    // Has to be set before the frame below, in which the bridge asks for the activity.
    AndroidSimulator::Settings().hostActivityFails = true;
    MakeBridge();
    StepFrames(1);
    EXPECT_FALSE(NativeAdsPluginSimulator::Initialized());
    EXPECT_GE(ErrorCount(), 1) << "the start's exception, logged by the engine";
}

TEST_F(NativeAdsTest, TextsValuesAndTheAdUnitComeFromThePlugin) {
    AndroidSimulator::Settings().nativeAds.adUnitId = "native-unit";
    NativeAdsPluginSimulator::Install();
    auto& slot = NativeAdsPluginSimulator::Slot(kSlot);
    slot.title = "Title";
    slot.revenue = 0.25;
    slot.starRating = 4;
    // No frame is stepped in this test: the getters and the created callback answer inside the
    // call itself.
    auto* bridge = MakeBridge();
    EXPECT_EQ(bridge->GetTitleTxt(kSlot), "Title");
    EXPECT_EQ(bridge->GetAdRevenue(kSlot), 0.25);
    EXPECT_EQ(bridge->GetStarRatingDouble(kSlot), 4);
    EXPECT_EQ(bridge->GetAdUnitID(), "native-unit");
    EXPECT_EQ(NativeAdsMaxPlugin::GetAdFormat(), "Native");
    EXPECT_EQ(NativeAdsMaxPlugin::GetAdUnitName(), "Native Ads Max");
    int created = 0;
    bridge->CreateNativeAds(
        kSlot, "native-unit", [&] { ++created; }, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(NativeAdsPluginSimulator::State(kSlot)->created);
}

// Polls ----------------------------------------------------------------------------

struct LoadPollCase {
    const char* name;
    // Load status at successive polls: 0 keeps the poll waiting, 1 is loaded, 2 is failed, and 3
    // stands for an answer the bridge has no case for.
    std::vector<int> answers;
    int inits, errors;
    double endsAt;  // seconds after the load; below 0: nothing runs
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const LoadPollCase& c, std::ostream* os) {
    *os << c.name;
}

class NativeLoadPollTest : public NativeAdsTest, public ::testing::WithParamInterface<LoadPollCase> {};

// The fiftieth poll falls at 50 x 1.2 = 60 s. The row that answers "loaded" exactly then still
// expects one error and no init, which pins the limit to the poll count, whatever the last answer
// says.
TEST_P(NativeLoadPollTest, PollsEvery1Point2SecondsAndCountsTheFiftiethAnswerAsFailure) {
    const auto& c = GetParam();
    NativeAdsPluginSimulator::Slot(kSlot).loadStatus = c.answers;
    auto* bridge = MakeBridge();
    // Lets the bridge start first, so that the time measured below covers the poll alone.
    StepFrames(1);
    int inits = 0, errors = 0;
    double endedAt = -1;
    const double start = engine::Time::time;
    bridge->LoadNativeAds(
        kSlot,
        [&] {
            ++inits;
            endedAt = engine::Time::time - start;
        },
        [&] {
            ++errors;
            endedAt = engine::Time::time - start;
        });
    EXPECT_TRUE(log.Contains("Native Ads Max: Load Ads... : 3"));
    // Runs 5 s past the longest row, so a late or repeated callback would be counted too.
    StepSeconds(65);
    EXPECT_EQ(inits, c.inits);
    EXPECT_EQ(errors, c.errors);
    if (c.endsAt >= 0) {
        EXPECT_NEAR(endedAt, c.endsAt, kTolerance);
    }
    // Holds for the unknown answer as well: no callback runs there, yet the poll must not go on.
    EXPECT_EQ(scene().CoroutineCount(bridge), 0) << "the poll has ended";
}

// The lambda turns a row's name into the test's suffix, so names must be unique and free of spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, NativeLoadPollTest,
                         ::testing::Values(LoadPollCase{"LoadedAtOnce", {1}, 1, 0, 1.2},
                                           LoadPollCase{"LoadedOnTheFiftieth", Repeat(0, 49, 1), 0, 1, 60},
                                           LoadPollCase{"Failed", {2}, 0, 1, 1.2},
                                           LoadPollCase{"UnknownAnswer", {3}, 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RevenuePollCase {
    const char* name;
    // Same codes as for loading: 0 waits, 1 is paid, 2 is failed, 3 is unknown.
    std::vector<int> answers;
    int successes, errors;
    double endsAt;
    // Whether the native ad is destroyed at the end: expected after a failure, but not after a
    // payment or an unknown answer.
    bool destroyed;
    int waits;  // "Check Revenue Listener" lines
    bool caseOut;
};

void PrintTo(const RevenuePollCase& c, std::ostream* os) {
    *os << c.name;
}

class NativeRevenuePollTest : public NativeAdsTest, public ::testing::WithParamInterface<RevenuePollCase> {};

// The tenth poll falls at 10 x 0.2 = 2 s. With nine zeros and then a 1, nine wait lines are logged
// and the late payment is still treated as an error that destroys the ad.
TEST_P(NativeRevenuePollTest, PollsEveryFifthOfASecondAndCountsTheTenthAnswerAsFailure) {
    const auto& c = GetParam();
    NativeAdsPluginSimulator::Slot(kSlot).revenueStatus = c.answers;
    auto* bridge = MakeBridge();
    StepFrames(1);
    int starts = 0, successes = 0, errors = 0;
    double endedAt = -1;
    const double start = engine::Time::time;
    bridge->OnShowAdsNative(
        kSlot, [&] { ++starts; },
        [&] {
            ++successes;
            endedAt = engine::Time::time - start;
        },
        [&] {
            ++errors;
            endedAt = engine::Time::time - start;
        });
    // Checked before any time passes: the start callback runs within the call and doesn't wait for
    // the first poll.
    EXPECT_EQ(starts, 1);
    StepSeconds(5);
    EXPECT_EQ(successes, c.successes);
    EXPECT_EQ(errors, c.errors);
    if (c.endsAt >= 0) {
        EXPECT_NEAR(endedAt, c.endsAt, kTolerance);
    }
    const auto* state = NativeAdsPluginSimulator::State(kSlot);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->destroyed, c.destroyed);
    if (!c.caseOut) {
        EXPECT_FALSE(state->frameVisible);
    }
    int waits = 0;
    // rfind with position 0 tests for a prefix, and the resulting bool adds 0 or 1 to the count.
    for (const auto& e : log.Entries()) waits += e.text.rfind("Native Ads Max: Check Revenue Listener: 3: 0", 0) == 0;
    EXPECT_EQ(waits, c.waits);
    EXPECT_EQ(log.Contains("Case out"), c.caseOut);
    EXPECT_EQ(log.Contains("Native Ads Max: Revenue Success: 3"), c.successes == 1);
    EXPECT_EQ(log.Contains("Native Ads Max: Revenue Fail: 3"), c.errors == 1);
}

INSTANTIATE_TEST_SUITE_P(Table, NativeRevenuePollTest,
                         ::testing::Values(RevenuePollCase{"PaidAtOnce", {1}, 1, 0, 0.2, false, 0, false},
                                           RevenuePollCase{"PaidOnTheTenth", Repeat(0, 9, 1), 0, 1, 2, true, 9, false},
                                           RevenuePollCase{"Failed", {2}, 0, 1, 0.2, true, 0, false},
                                           RevenuePollCase{"UnknownAnswer", {3}, 0, 0, -1, false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Images and clicks ------------------------------------------------------------------

TEST_F(NativeAdsTest, ImagesDecodeFromBase64AndBadOnesGiveThePlaceholder) {
    auto* bridge = MakeBridge();
    const auto image = bridge->ImageFromBase64(kPng);
    ASSERT_TRUE(image);
    ASSERT_NE(image, placeholder);
    EXPECT_EQ(image->width(), 2);
    EXPECT_EQ(image->height(), 2);
    // Rows count from the bottom here, so the picture's first row is read at y = 1.
    EXPECT_EQ(image->GetPixel32(0, 1), engine::Color32(255, 0, 0, 255)) << "the file's top row on top";
    EXPECT_EQ(image->GetPixel32(1, 1), engine::Color32(0, 255, 0, 255));
    EXPECT_EQ(image->GetPixel32(0, 0), engine::Color32(0, 0, 255, 255));
    EXPECT_EQ(image->GetPixel32(1, 0), engine::Color32(255, 255, 255, 128));

    // Keeps the first 60 characters of the good picture: an image that breaks off must give the
    // placeholder, not a half-decoded texture.
    const std::string truncated = std::string(kPng).substr(0, 60);
    for (const std::string& bad :
         {std::string(), std::string("not base64 at all!"), std::string("aGVsbG8gd29ybGQ="), truncated}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(bridge->ImageFromBase64(bad), placeholder);
    }
    // Exceeds the limit by one base64 group of four; 'A' belongs to the base64 alphabet, so no
    // character in the text is illegal.
    EXPECT_EQ(bridge->ImageFromBase64(std::string(NativeAdsMaxPlugin::kMaxImageTextLength + 4, 'A')), placeholder);

    NativeAdsPluginSimulator::Slot(kSlot).icon = kPng;
    EXPECT_EQ(bridge->GetIcon(kSlot)->width(), 2);
    // The slot was given an icon but no star picture, and the caller gets the placeholder for it,
    // not null.
    EXPECT_EQ(bridge->GetStarRating(kSlot), placeholder) << "no picture";
}

TEST_F(NativeAdsTest, ClickForwardersReplaceTheButtonsListeners) {
    auto* bridge = MakeBridge();
    auto* icon = engine::GameObject::Create("Icon");
    auto* button = icon->AddComponent<engine::Button>();
    int old = 0;
    button->onClick.AddListener([&] { ++old; });
    bridge->RegisterIcon(icon, kSlot);
    // An object without a Button is accepted quietly, and nothing reaches the plugin for it.
    bridge->RegisterInstall(engine::GameObject::Create("NoButton"), kSlot);
    button->onClick.Invoke();
    EXPECT_EQ(old, 0);
    EXPECT_EQ(Count("Android.NativeAdsMaxManual.RegisterIcon(3)"), 1);
    EXPECT_EQ(Count("Android.NativeAdsMaxManual.RegisterInstall(3)"), 0);
}

TEST_F(NativeAdsTest, ThePanelHidesItselfWhenCreated) {
    // The panel is assigned while the controller is still inside its build scope. It is hidden as
    // the scope closes, with no frame stepped, so it never gets a frame on screen.
    auto* panel = engine::GameObject::Create("panelAds");
    {
        engine::BuildScope build;
        engine::GameObject::Create("NativeAdsMaxController")->AddComponent<game::NativeAdsMaxController>()->panelAds =
            panel;
    }
    EXPECT_FALSE(panel->activeSelf());
}
