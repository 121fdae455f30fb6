/*
 * Gives each test a fixed starting world and takes it down afterwards. SetUp fixes the random seed
 * and the wall clock, empties a folder of the test's own, points the data folder and the prefs at
 * it, and builds the engine last, on top of all that. TearDown starts with the engine and ends
 * with the folder.
 */
#include "support/EngineFixture.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/DataFolder.h"
#include "engine/Files.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/sdk/ApplicationSimulator.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/Simulators.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::Debug::SetConsole(false);
    engine::Random::InitState(20261227);
    engine::WallClock::SetManual({2026, 12, 27, 12, 0, 0, 0});
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterised tests have '/' in their names, which would make nested folders.
    for (auto& ch : name)
        if (ch == '/') ch = '_';
    // The process id keeps test binaries running side by side apart.
    dataDir = std::filesystem::temp_directory_path() / ("toybox-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Screen::Set(kScreenWidth, kScreenHeight);
    engine::DataFolder::Set(dataDir);
    engine::sdk::Simulators::ResetAll();
    engine::sdk::SdkQueue::Instance().Reset();
    engine::sdk::ApplicationSimulator::SetDataFolder(dataDir);
    engine::PlayerPrefs::Open(dataDir / engine::PlayerPrefs::kFileName);
    engine = std::make_unique<engine::Engine>();
}

void EngineTest::TearDown() {
    // A failed test shows what the game logged, so the cause is in the output.
    if (HasFailure())
        for (const auto& e : log.Entries())
            if (e.level != engine::LogLevel::Info)
                std::fprintf(stderr, "  logged %s: %s\n", e.level == engine::LogLevel::Error ? "error" : "warning",
                             e.text.c_str());
    // Destroyed first, while the prefs are still open and the folder still exists.
    engine.reset();
    engine::PlayerPrefs::Close();
    engine::Files::ClearWriteFault();
    engine::WallClock::UseSystemClock();
    std::error_code ec;
    // With the error code, a folder that can't be deleted doesn't throw out of the teardown.
    std::filesystem::remove_all(dataDir, ec);
}

}  // namespace testsupport
