/*
 * Checks when a request to vibrate becomes a pulse on the haptics device. Two stored integers
 * decide it: "vibrazione" holds the player's setting and "vibCf" records that the default has been
 * written. Each test starts the service, which settles the default, then calls Vibrate and counts
 * pulses and log lines.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/fx/Haptics.h"
#include "game/shell/VibrationController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

class VibrationControllerTest : public testsupport::EngineTest {
protected:
    VibrationController* StartService() {
        {
            // The scope closes before the frame is stepped, so both components are attached by the
            // time start-up runs.
            BuildScope build;
            service = GameObject::Create("Vibration");
            service->AddComponent<RegisteredSingletonInit>();
            service->AddComponent<VibrationController>();
        }
        StepFrames(1);
        return VibrationController::Instance();
    }
    // The app closes and opens again with the preferences on disk.
    void Restart() {
        // The order matters: the service goes first, then the values are saved, and reopening last
        // reads back just what reached the disk.
        Destroy(service);
        StepFrames(1);
        PlayerPrefs::Save();
        PlayerPrefs::Open(dataDir / PlayerPrefs::kFileName);
    }
    int Pulses() { return Haptics::Current()->count(); }

    GameObject* service = nullptr;
};

TEST_F(VibrationControllerTest, PreferencesGateThePulse) {
    struct Case {
        const char* name;
        std::optional<int> vibrazione, vibCf;
        bool pulses;
        bool defaultWritten;
    };
    // While "vibCf" is absent, start-up turns the setting on, even over a stored 0 as in the last
    // row. Once it is present the setting is left alone.
    const Case cases[] = {
        {"first run", std::nullopt, std::nullopt, true, true},
        {"turned off", 0, 1, false, false},
        {"turned on", 1, 1, true, false},
        {"default written, setting lost", std::nullopt, 1, false, false},  // absent reads false
        {"setting from before the default", 0, std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        // An empty optional leaves the key out altogether, which is a different case from storing
        // 0.
        if (c.vibrazione) PlayerPrefs::SetInt("vibrazione", *c.vibrazione);
        if (c.vibCf) PlayerPrefs::SetInt("vibCf", *c.vibCf);
        log.Clear();
        Haptics::Current()->Clear();
        auto* vib = StartService();
        ASSERT_NE(vib, nullptr);
        EXPECT_EQ(log.Count("Set vibra"), c.defaultWritten ? 1 : 0);
        EXPECT_EQ(log.Count("If"), c.defaultWritten ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("vibCf"), 1);
        vib->Vibrate();
        EXPECT_EQ(Pulses(), c.pulses ? 1 : 0);
        EXPECT_TRUE(log.Contains(c.pulses ? "Vibra value: True" : "Vibra value: False"));
        EXPECT_EQ(log.Count("VibraCall"), c.pulses ? 1 : 0);
        if (c.pulses) {
            EXPECT_EQ(Haptics::Current()->pulses().back().kind, HapticKind::Warning);
        }
        // The old service must be gone before the next row starts its own.
        Destroy(service);
        StepFrames(1);
    }
}

TEST_F(VibrationControllerTest, PlayersChoiceSurvivesARestart) {
    auto* vib = StartService();
    vib->Vibrate();
    EXPECT_EQ(Pulses(), 1);
    PlayerPrefs::SetInt("vibrazione", 0);  // the settings popup's vibration toggle
    // No restart lies between the change and this call, so the setting is read at each request and
    // not kept from start-up.
    vib->Vibrate();
    EXPECT_EQ(Pulses(), 1);

    Restart();
    log.Clear();
    vib = StartService();
    EXPECT_FALSE(log.Contains("Set vibra"));  // the default is written once only
    vib->Vibrate();
    EXPECT_EQ(Pulses(), 1);
    EXPECT_TRUE(log.Contains("Vibra value: False"));

    PlayerPrefs::SetInt("vibrazione", 1);
    vib->Vibrate();
    EXPECT_EQ(Pulses(), 2);
}

TEST_F(VibrationControllerTest, PulsesGoToTheSceneDevice) {
    // Creating a second device does not make it the current one; only the service's own pointer
    // sends the pulse there.
    Haptics device(*engine);
    auto* vib = StartService();
    vib->vibrationManager = &device;
    vib->Vibrate();
    EXPECT_EQ(device.count(), 1);
    EXPECT_EQ(Pulses(), 0);
}
