/*
 * Drives small shell components one at a time against a simulated platform and checks what they
 * leave behind: toasts, opened URLs, events, text, a canvas camera or a scaler value. The tests
 * mostly build their objects in code, step frames so the components can start and update, then
 * read a public field or a simulator's record. Settings, screen size and time scale are static
 * state, so a test sets them itself before stepping.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/sdk/SystemInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasDynamicAdjust.h"
#include "game/shell/DeviceIdDisplay.h"
#include "game/shell/FindCamCanvas.h"
#include "game/shell/ServicesFixture.h"
#include "game/shell/ShowFPS.h"
#include "game/shell/ShowToast.h"
#include "game/shell/VersionDisplay.h"

using namespace engine;
using namespace game;
using engine::sdk::AndroidSimulator;
using engine::sdk::ApplicationSimulator;

using InterfaceComponentsTest = testsupport::ServicesTest;

TEST_F(InterfaceComponentsTest, ToastGoesThroughTheJavaBridge) {
    ShowToast::ShowToastMessage("You need to grant access to turn on the flashlight");
    ASSERT_EQ(AndroidSimulator::Toasts().size(), 1u);
    EXPECT_EQ(AndroidSimulator::Toasts()[0], "You need to grant access to turn on the flashlight");

    // With the host activity failing, the call still returns to its caller: the toast list stays
    // at one entry and a single error is logged.
    AndroidSimulator::Settings().hostActivityFails = true;
    ShowToast::ShowToastMessage("again");
    EXPECT_EQ(AndroidSimulator::Toasts().size(), 1u);
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(InterfaceComponentsTest, SettingsPopupButtons) {
    // The rate and privacy buttons take their targets from these settings: the application id
    // becomes the tail of the market URL, while the privacy URL is opened as it stands.
    Settings::LoadText(
        R"({"app": {"applicationId": "com.toybox.relax", "privacyUrl": "https://example.org/privacy"}})");
    auto* popup = GameObject::Create("PopUpSetting");
    // The popup starts hidden, so the click alone can account for it being active afterwards.
    popup->SetActive(false);
    home->PopUpSetting = popup;

    home->OnBtnSettingClick();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(Sources("open_settings"), std::vector<std::string>{""});

    home->OnBtnRateUsClick();
    home->OnBtnPrivacyClick();
    EXPECT_EQ(ApplicationSimulator::OpenedUrls(),
              (std::vector<std::string>{"market://details?id=com.toybox.relax", "https://example.org/privacy"}));

    // Checked before the click as well, so a request left over from earlier could not pass for
    // this one.
    EXPECT_FALSE(ApplicationSimulator::QuitRequested());
    home->OnBtnQuitCLick();
    EXPECT_EQ(Sources("quit"), std::vector<std::string>{""});
    EXPECT_TRUE(ApplicationSimulator::QuitRequested());
    // The settings are static and would otherwise outlive this test's object scene.
    Settings::Clear();
}

TEST_F(InterfaceComponentsTest, VersionAndDeviceTexts) {
    auto* version = GameObject::Create("Version");
    auto* versionText = version->AddComponent<UIText>();
    version->AddComponent<VersionDisplay>();
    auto* device = GameObject::Create("DeviceId");
    // An inactive object keeps its component from filling the text during the frame below, which
    // is why the device text is still empty while the version text is set.
    device->SetActive(false);
    auto* deviceText = device->AddComponent<UIText>();
    device->AddComponent<DeviceIdDisplay>();
    StepFrames(1);
    EXPECT_EQ(versionText->text, "v" + ApplicationSimulator::Settings().version);
    EXPECT_EQ(deviceText->text, "");
    device->SetActive(true);
    // No frame is stepped after activation: the text must be filled within SetActive itself.
    EXPECT_EQ(deviceText->text, "Devide_Id: " + engine::sdk::SystemInfo::DeviceUniqueIdentifier());
}

TEST_F(InterfaceComponentsTest, CameraCanvasFollowsTheFirstCamera) {
    auto* canvas = Canvas::Create("ToyCanvas", RenderMode::ScreenSpaceCamera);
    auto* follow = canvas->gameObject()->AddComponent<FindCamCanvas>();
    StepFrames(1);
    // With no camera in the scene the follower leaves the canvas without one and raises no
    // failure.
    EXPECT_EQ(canvas->worldCamera.get(), nullptr);
    auto* first = GameObject::Create("Main Camera")->AddComponent<Camera>();
    GameObject::Create("Toy Camera")->AddComponent<Camera>();
    StepFrames(1);
    EXPECT_EQ(canvas->worldCamera.get(), first);

    // A toy points the canvas at its own camera and switches the follower off.
    auto* own = GameObject::Create("Kaleidoscope Camera")->AddComponent<Camera>();
    // The follower goes off before the camera is assigned. While enabled it puts the first camera
    // back within a frame, as the last step of this test shows.
    follow->SetEnabled(false);
    canvas->worldCamera = own;
    StepFrames(1);
    EXPECT_EQ(canvas->worldCamera.get(), own);
    follow->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(canvas->worldCamera.get(), first);
}

TEST_F(InterfaceComponentsTest, CanvasMatchFollowsTheScreenShape) {
    struct Case {
        int w, h;
        float match;
    };
    // The match is width divided by height, capped at 1: 1080x2340 gives 0.4615 and 1920x1080
    // gives 1.78, cut to 1. A height of zero must also give 1 instead of a division by zero.
    const Case cases[] = {{1080, 2340, 1080.f / 2340.f},
                          {1080, 1920, 0.5625f},
                          {2400, 1080, 1},
                          {1920, 1080, 1},  // 16:9 exactly: by the aspect, clamped
                          {1500, 1000, 1},  // between square and 16:9: clamped
                          {1000, 1000, 1},
                          {100, 0, 1}};
    auto* canvas = Canvas::Create("Menu");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    canvas->gameObject()->AddComponent<CanvasDynamicAdjust>();
    // One canvas serves all the cases, so the component has to react to a size change after its
    // start.
    for (const auto& c : cases) {
        Screen::Set(c.w, c.h);
        StepFrames(1);
        EXPECT_NEAR(scaler->matchWidthOrHeight, c.match, 1e-5) << c.w << "x" << c.h;
    }
    EXPECT_NEAR(CanvasDynamicAdjust::MatchFor(1080, 2340), 0.4615f, 1e-4);
}

TEST_F(InterfaceComponentsTest, FpsTextSettlesAndSurvivesAStoppedClock) {
    auto* go = GameObject::Create("FPS");
    auto* fps = go->AddComponent<ShowFPS>();
    fps->fpsText = go->AddComponent<UIText>();
    // A stopped clock gives no elapsed time to divide by, so the text has to stay empty.
    Time::timeScale = 0;  // nothing measured yet
    StepFrames(3);
    EXPECT_EQ(fps->fpsText->text, "");
    Time::timeScale = 1;
    StepSeconds(3);
    EXPECT_EQ(fps->fpsText->text, "FPS: 60");
    StepSeconds(30);
    EXPECT_EQ(fps->fpsText->text, "FPS: 60");
    // 120 steps of 1/30 second make 4 seconds at half the earlier rate, long enough for the shown
    // value to settle from 60 to 30.
    for (int i = 0; i < 120; ++i) engine->Step(1.0 / 30);
    EXPECT_EQ(fps->fpsText->text, "FPS: 30");
    Time::timeScale = 0;
    StepSeconds(2);
    // Only the prefix is checked, at position 0: the number shown while the clock stands still is
    // left open, but the text must keep its form.
    EXPECT_EQ(fps->fpsText->text.rfind("FPS: ", 0), 0u);
    EXPECT_EQ(ErrorCount(), 0);
}
