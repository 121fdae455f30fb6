/*
 * Boots the whole main scene to the home screen and checks the services around it: sound player,
 * ad settings, revenue log, toy catalogue, cell icons and the feedback of buttons and popups.
 * Settings and remote values are changed before BootToHome, because the start-up reads them. After
 * that the tests look at the log, the scene's objects or a rendered frame. The last test also
 * feeds in a finger press and resizes the screen while the scene runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Color32.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ToyItem.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class MainSceneServices : public testsupport::MainSceneTest {
protected:
    // The shipped settings with one change.
    void LoadSettings(const std::function<void(Json&)>& change) {
        // The file is read afresh on each call, so one test's change doesn't carry into the next.
        // The edited JSON goes back through Settings as text and is parsed there like a settings
        // file.
        std::string text;
        ASSERT_TRUE(Files::ReadAllText(std::filesystem::path(TOYBOX_SOURCE_DIR) / "config" / "settings.json", text));
        Json json = Json::parse(text);
        change(json);
        ASSERT_TRUE(Settings::LoadText(json.dump(), "test settings"));
    }
};

TEST_F(MainSceneServices, TheChannelSoundPlayerIsTheScenesOwn) {
    BootToHome();
    SoundManager* registered = SoundManager::Instance();
    ASSERT_NE(registered, nullptr);
    // Two lookups lead to the sound player, its own Instance and the generic singleton's; if they
    // disagreed, callers would reach different players.
    EXPECT_EQ(Singleton<SoundManager>::Instance(), registered);
    EXPECT_EQ(registered->canali.size(), 3u);
    EXPECT_EQ(ErrorCount(), 0);
}

// Ad settings are checked once at start-up; a key read every frame is told about once.
TEST_F(MainSceneServices, BadAdSettingsAreToldOnce) {
    // One edit for each kind of complaint: a key that is absent, and a banner unit that equals the
    // rewarded one.
    LoadSettings([](Json& json) {
        json["max"].erase("mrecId");
        json["max"]["bannerId"] = json["max"]["rewardedId"];
    });
    BootToHome();
    // Long enough for a report made on each frame to push the counts far above one.
    StepSeconds(20);
    EXPECT_EQ(log.Count("Ad setting missing: max.mrecId"), 1);
    EXPECT_EQ(log.Count("Ad setting repeats another mediation unit: max.bannerId"), 1);
    // The missing key is reported from two places, the ad check and the settings lookup, and each
    // speaks once.
    EXPECT_EQ(log.Count("Settings: missing \"max.mrecId\""), 1);
}

TEST_F(MainSceneServices, TheShippedSettingsPassTheCheck) {
    BootToHome();
    // Matches just the shared start of the messages, so the test needn't list the keys.
    EXPECT_FALSE(log.ContainsSubstring("Ad setting"));
    EXPECT_FALSE(log.ContainsSubstring("Settings: missing"));
}

}  // namespace

namespace {

// The revenue line names the ad unit (no secret: every build carries it); keys and tokens stay out.
TEST_F(MainSceneServices, TheRevenueLineNamesTheAdUnit) {
    BootToHome();
    // An assertion, since the absence checks below would pass without meaning on a log that has no
    // revenue line yet.
    ASSERT_TRUE(StepUntil([this] { return log.ContainsSubstring("AdFormat: BANNER"); }, 30));
    EXPECT_TRUE(log.ContainsSubstring(", AdUnit: " + Settings::GetString("max.bannerId") + ", AdFormat: BANNER"));
    EXPECT_FALSE(log.ContainsSubstring("AdUnit: ***"));
    EXPECT_FALSE(log.ContainsSubstring(Settings::GetString("max.sdkKey")));
    EXPECT_FALSE(log.ContainsSubstring(Settings::GetString("adjust.appToken")));
}

}  // namespace

namespace {

// An empty remote catalogue doesn't empty the home screen.
TEST_F(MainSceneServices, AnEmptyRemoteCatalogueKeepsTheHomeScreensToys) {
    // Valid JSON that parses to zero toys, so the rejection is about the content and not the
    // syntax.
    engine::sdk::FirebaseSimulator::SetServerValue("Game_ID", "[]");
    BootToHome();
    EXPECT_TRUE(log.ContainsSubstring("Remote Game_ID rejected: the catalogue is empty"));
    ASSERT_NE(Cell("BIA"), nullptr);
    // A cell could survive without its toy, so the test also opens it.
    EXPECT_TRUE(OpenToyFromCell("BIA"));
}

}  // namespace

namespace {

// Each toy's cell shows its own icon: the id's colour with the id written on it, and the
// name text below hidden since an icon was found.
TEST_F(MainSceneServices, ToyCellsAreToldApartByTheirIcons) {
    BootToHome();
    home()->PopUpFortuneCookies->SetActive(false);  // the day's cookie, over the grid
    StepFrames(2);
    testsupport::FrameCheck frames;
    auto frame = frames.Render("home");
    std::vector<testsupport::FrameRect> areas;
    for (const std::string& id : testsupport::kTestToys) {
        SCOPED_TRACE(id);
        ToyItem* cell = Cell(id);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->iconGame->sprite, nullptr);
        EXPECT_EQ(cell->iconGame->sprite->name, id);
        EXPECT_FALSE(cell->txtNameGame->gameObject()->activeSelf());
        const auto area = frames.AreaOf(cell->iconGame->gameObject());
        ASSERT_FALSE(area.empty());
        const Color32 colour(ArtCatalogue::ColorFromId(id));
        // The share of the icon's pixels close to the id's colour. A plain square would give about
        // 1 and fail the upper bound, while an icon of another colour would fail the lower one.
        const double body = testsupport::ShareNear(frame, area, colour);
        EXPECT_GT(body, 0.4) << "mostly the toy's own colour";
        EXPECT_LT(body, 0.95) << "with its id written across";
        areas.push_back(area);
    }
    // Guards the two indexed reads below.
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NE(testsupport::MeanColor(frame, areas[0]), testsupport::MeanColor(frame, areas[1]));
}

}  // namespace

namespace {

// The home screen's buttons click and shrink under the finger, its popups grow in, and its
// canvases follow the screen's shape.
TEST_F(MainSceneServices, HomeButtonsPopupsAndCanvasesGiveTheirFeedback) {
    testsupport::InputHelpers input(*engine);
    BootToHome();
    home()->PopUpFortuneCookies->SetActive(false);
    StepFrames(2);
    Transform* setting = controller()->menu->transform()->Find("BtnSetting");
    ASSERT_NE(setting, nullptr);
    Vector3 corners[4];
    setting->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the button's centre.
    const auto at = testsupport::Pixels((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);

    // Drops the sounds of the boot, leaving the one click to count.
    AudioMixer::Current()->ClearRecord();
    input.Press(at);
    StepSeconds(0.15);
    EXPECT_NEAR(setting->localScale.x, 0.8f, 1e-3);
    input.Release();
    EXPECT_EQ(AudioMixer::Current()->PlayCount("ButtonClick"), 1);
    Transform* panel = home()->PopUpSetting->transform()->Find("Panel");
    // No frame has passed since the release, so the popup is caught at the start of its entrance,
    // still small and faint.
    ASSERT_TRUE(home()->PopUpSetting->activeSelf());
    EXPECT_LT(panel->localScale.x, 0.95f);  // growing in
    EXPECT_LT(panel->gameObject()->GetComponent<CanvasGroup>()->alpha, 0.5f);
    StepSeconds(0.3);
    EXPECT_NEAR(setting->localScale.x, 1, 1e-3);
    EXPECT_NEAR(panel->localScale.x, 1, 1e-3);
    EXPECT_NEAR(panel->gameObject()->GetComponent<CanvasGroup>()->alpha, 1, 1e-3);
    EXPECT_EQ(panel->Find("Version")->gameObject()->GetComponent<UIText>()->text.rfind("v", 0), 0u);
    // Gives the frame counter time to refresh; simulated frames are evenly long, so it reads
    // exactly 60.
    StepSeconds(3);
    EXPECT_EQ(panel->Find("Fps")->gameObject()->GetComponent<UIText>()->text, "FPS: 60");

    Screen::width = 1080;
    Screen::height = 2340;
    StepFrames(1);
    // The match value is width over height, here 1080 / 2340, about 0.46. The float literal keeps
    // the division from being done in integers, which would give 0.
    for (auto* scaler : FindObjectsOfType<CanvasScaler>()) EXPECT_NEAR(scaler->matchWidthOrHeight, 1080.f / 2340, 1e-4);
}

}  // namespace
