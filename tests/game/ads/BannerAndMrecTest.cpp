/*
 * Tests the two ad views, banner and rectangle, and the popups that swap one for the other. The
 * first part checks where the rectangle lands for several screens and placements, how the banner
 * is set up, and that a failed view load is left alone. The second part opens and closes a popup
 * carrying CheckShowMrec and compares the panel's height and both views' visibility with a table.
 * The rectangle is loaded through the mediation controller first, since a popup can show it only
 * when it is ready.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/Screen.h"
#include "engine/sdk/MaxSimulator.h"
#include "game/ads/AdsFixture.h"
#include "game/ads/CheckShowMrec.h"

using namespace adstest;
using engine::sdk::MaxAdBehaviour;
using engine::sdk::MaxSimulator;
using Format = MaxSimulator::Format;
using Placement = game::MaxMediationController::AdMRECPlacement;
using Position = engine::sdk::MaxSdkBase::AdViewPosition;

// Positions ------------------------------------------------------------------

struct ScreenCase {
    const char* name;
    int width, height;
    float density;
    // Expected coordinates are in density-independent units, not pixels. For 1080 x 2400 at
    // density 3 the screen is 360 x 800: x is (360 - 300) / 2 = 30, where 300 is the rectangle's
    // width, the default y is 800 - 350 = 450 and the loading y is 800 / 2 - 45 = 355.
    float x, defaultY, loadingY;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name; otherwise
// a failure would show the struct as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class MrecPositionTest : public AdsTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MrecPositionTest, CentresTheRectangleAndPlacesItPerPlacement) {
    const auto& c = GetParam();
    // Screen size and density have to be set before the build, because the rectangle's first
    // coordinates are worked out when the view is created.
    engine::Screen::Set(c.width, c.height);
    MaxSimulator::Settings().screenDensity = c.density;
    BuildWithConsentDone();
    StepSeconds(1);
    const auto* view = MaxSimulator::View(kMrec);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->usesXY);
    EXPECT_NEAR(view->x, c.x, 1e-3);
    EXPECT_NEAR(view->y, c.defaultY, 1e-3);
    EXPECT_FALSE(view->visible) << "hidden until a popup shows it";

    struct Expected {
        Placement placement;
        bool named;
        Position position;
        float y;
    };
    // The named placements come first, so the following rows also prove that the view goes back
    // from a named position to coordinates. Fields that do not apply to a row, such as y for a
    // named one, are not compared.
    const Expected table[] = {
        {Placement::top, true, Position::TopCenter, 0},   {Placement::bottom, true, Position::BottomCenter, 0},
        {Placement::mrec_loading, false, {}, c.loadingY}, {Placement::none, false, {}, c.defaultY},
        {Placement::mrec_other, false, {}, c.defaultY},   {Placement::mrec_levelup, false, {}, c.defaultY},
    };
    for (const auto& e : table) {
        SCOPED_TRACE(static_cast<int>(e.placement));
        mediation->UpdateMRECPosition(e.placement);
        view = MaxSimulator::View(kMrec);
        EXPECT_EQ(view->usesXY, !e.named);
        if (e.named) {
            EXPECT_EQ(view->position, e.position);
        } else {
            EXPECT_NEAR(view->x, c.x, 1e-3);
            EXPECT_NEAR(view->y, e.y, 1e-3);
        }
    }
}

// The 1080 x 1920 and 720 x 1280 phones both come to 360 x 640 units and so share their expected
// values, which shows that density is taken into account.
INSTANTIATE_TEST_SUITE_P(Screens, MrecPositionTest,
                         ::testing::Values(ScreenCase{"Phone1080x2400d3", 1080, 2400, 3, 30, 450, 355},
                                           ScreenCase{"Phone1080x1920d3", 1080, 1920, 3, 30, 290, 275},
                                           ScreenCase{"Phone720x1280d2", 720, 1280, 2, 30, 290, 275},
                                           ScreenCase{"Tablet1600x2560d2", 1600, 2560, 2, 250, 930, 595}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, TheBannerIsATransparentAdaptiveBottomBannerHiddenUntilShown) {
    BuildWithConsentDone();
    StepSeconds(1);
    const auto* banner = MaxSimulator::View(kBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, Position::BottomCenter);
    EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "true");
    // White with alpha 0: the colour is set, but nothing of it is seen behind the ad.
    EXPECT_EQ(banner->backgroundColor.a, 0);
    EXPECT_EQ(banner->backgroundColor.r, 1);
    EXPECT_FALSE(banner->visible);
    EXPECT_TRUE(log.Contains("Loaded Banner"));
    EXPECT_TRUE(log.Contains("MRec ad loaded"));
    EXPECT_TRUE(mediation->IsLoadedMREC());
    mediation->ShowBanner();
    EXPECT_TRUE(MaxSimulator::View(kBanner)->visible);
}

TEST_F(AdsTest, FailedViewLoadsAreLoggedAndNotRetried) {
    MaxAdBehaviour failed = MaxAd(false, 0.2);
    // Without a refresh interval, the five seconds hold just the first load and whatever the
    // controller itself asks for.
    failed.refreshInterval = 0;
    MaxSimulator::Script(Format::Banner, kBanner, {failed});
    MaxSimulator::Script(Format::MRec, kMrec, {failed});
    BuildWithConsentDone();
    StepSeconds(5);
    EXPECT_TRUE(log.Contains("Load failed Banner"));
    EXPECT_TRUE(log.Contains("MRec ad failed to load with error code: NoFill"));
    EXPECT_FALSE(mediation->IsLoadedMREC());
    // Creating a view already starts its first load, so an explicit load call in the journal could
    // only be a retry.
    EXPECT_FALSE(Journal().Contains("Max.LoadBanner(" + kBanner + ")"));
    EXPECT_FALSE(Journal().Contains("Max.LoadMRec(" + kMrec + ")"));
}

// Popups carrying CheckShowMrec -------------------------------------------------------

struct PopupCase {
    const char* name;
    Placement placement;
    bool mrecLoads;
    bool firstNotShow;
    // Three outcomes are possible: 120 is valueAds, used when the rectangle shows; -10 is
    // valueStart, used when none is loaded; 55 is the panel's own height, kept when the first
    // appearance is skipped.
    float panelY;      // after the first appearance
    bool mrecShown;    // on the first appearance
    // True for the top placement, where the rectangle is at the other end of the screen from the
    // bottom banner, and for the cases that show no rectangle.
    bool bannerStays;  // visible during the first appearance
};

void PrintTo(const PopupCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckShowMrecTest : public AdsTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(CheckShowMrecTest, OpeningShowsTheRectangleAndClosingAlwaysBringsTheBannerBack) {
    const auto& c = GetParam();
    if (!c.mrecLoads) MaxSimulator::Script(Format::MRec, kMrec, {MaxAd(false, 0.2)});
    BuildWithConsentDone();
    StepSeconds(1);
    mediation->ShowBanner();  // the home screen is open

    engine::GameObject* popup = nullptr;
    engine::RectTransform* panel = nullptr;
    game::CheckShowMrec* check = nullptr;
    {
        engine::BuildScope build;
        popup = engine::GameObject::Create("Popup");
        // The popup is inactive while it is put together, so the component has its panel and
        // values before it is first enabled.
        popup->SetActive(false);
        check = popup->AddComponent<game::CheckShowMrec>();
        panel = engine::RectTransform::Create("Panel", check);
        check->adMRECPlacement = c.placement;
        check->panelSet = panel;
        check->valueStart = -10;
        check->valueAds = 120;
        check->isFirstNotShow = c.firstNotShow;
        panel->SetAnchoredPosition({7, 55});
    }

    popup->SetActive(true);
    // No frame is stepped after the activation: the panel and both views must have changed within
    // the SetActive call.
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, c.panelY);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 7) << "only y moves";
    EXPECT_EQ(MaxSimulator::View(kMrec)->visible, c.mrecShown);
    EXPECT_EQ(mediation->IsMrecShowed(), c.mrecShown);
    EXPECT_EQ(MaxSimulator::View(kBanner)->visible, c.bannerStays);
    if (c.mrecShown && c.placement == Placement::top) {
        EXPECT_EQ(MaxSimulator::View(kMrec)->position, Position::TopCenter);
    }

    // Hiding the banner first makes the check below meaningful for the cases where it had stayed
    // visible, since it can then return only through the close.
    mediation->HideBanner();  // e.g. the no-connection popup came up meanwhile
    popup->SetActive(false);
    EXPECT_FALSE(MaxSimulator::View(kMrec)->visible);
    EXPECT_FALSE(mediation->IsMrecShowed());
    EXPECT_TRUE(MaxSimulator::View(kBanner)->visible) << "every close asks for the banner";

    // The skipped appearance happens only once.
    popup->SetActive(true);
    // On the second appearance the rectangle depends just on having loaded, so the FirstNotShow
    // case shows it now.
    EXPECT_EQ(MaxSimulator::View(kMrec)->visible, c.mrecLoads);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckShowMrecTest,
                         ::testing::Values(PopupCase{"Default", Placement::none, true, false, 120, true, false},
                                           PopupCase{"Top", Placement::top, true, false, 120, true, true},
                                           PopupCase{"LevelUp", Placement::mrec_levelup, true, false, 120, true, false},
                                           PopupCase{"NotLoaded", Placement::none, false, false, -10, false, true},
                                           PopupCase{"FirstNotShow", Placement::none, true, true, 55, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
