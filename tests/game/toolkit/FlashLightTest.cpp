/*
 * Runs the torch calls against a simulated Android device and compares the journal of plugin calls
 * with what each API level should produce. Configure sets up the device, installs the simulated
 * plugin and empties the journal, so it has to come before any FlashLight call.
 */
#include <gtest/gtest.h>

#include "engine/sdk/AndroidSimulator.h"
#include "engine/sdk/Permission.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/TorchPluginSimulator.h"
#include "game/toolkit/FlashLight.h"
#include "support/EngineFixture.h"

using namespace engine::sdk;
using game::FlashLight;

class Torch : public testsupport::EngineTest {
protected:
    void Configure(TorchSettings t) {
        auto s = AndroidSimulator::Settings();
        s.torch = t;
        s.grantedPermissions = {Permission::Camera};
        AndroidSimulator::Configure(s);
        TorchPluginSimulator::Install();
        SdkJournal::Instance().Clear();
    }
    std::vector<std::string> Calls() { return SdkJournal::Instance().Texts("Android.Flashlight."); }
};

TEST_F(Torch, ApiLevelPicksTheCallsAndReleaseOnlyOnOldDevices) {
    struct Case {
        int api;
        std::vector<std::string> on, release;
    };
    // API 30 turns the light on through turn20On with the activity and skips release; API 19 uses
    // turn19On and does call release.
    for (const Case& c : {Case{30, {"Android.Flashlight.GetApi()", "Android.Flashlight.turn20On(<PlayerActivity>)"},
                               {"Android.Flashlight.GetApi()"}},
                          Case{19, {"Android.Flashlight.GetApi()", "Android.Flashlight.turn19On()"},
                               {"Android.Flashlight.GetApi()", "Android.Flashlight.release()"}}}) {
        Configure({true, c.api, true});
        FlashLight::TurnOn();
        EXPECT_EQ(Calls(), c.on) << "api " << c.api;
        EXPECT_TRUE(TorchPluginSimulator::TorchOn());
        FlashLight::TurnOff();
        EXPECT_FALSE(TorchPluginSimulator::TorchOn());
        // Drops the calls made by TurnOn and TurnOff, leaving only those of CallRelease to
        // compare.
        SdkJournal::Instance().Clear();
        FlashLight::CallRelease();
        EXPECT_EQ(Calls(), c.release) << "api " << c.api;
    }
}

TEST_F(Torch, MissingPluginOrTorchIsSilent) {
    // First a device without the plugin, then one with the plugin but no torch; neither may log
    // anything.
    for (TorchSettings t : {TorchSettings{false, 30, true}, TorchSettings{true, 30, false}}) {
        Configure(t);
        FlashLight::TurnOn();
        FlashLight::TurnOff();
        FlashLight::CallRelease();
        EXPECT_FALSE(TorchPluginSimulator::TorchOn());
    }
    EXPECT_EQ(log.Entries().size(), 0u);
}
