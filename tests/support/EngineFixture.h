#pragma once
// Engine fixture: a fresh engine per test with a manual clock at 1/60 s, a
// 1080 x 1920 screen, seeded random, a settable wall clock, a temporary data
// folder and log capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/WallClock.h"

namespace testsupport {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kScreenWidth = 1080;
inline constexpr int kScreenHeight = 1920;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void StepFrames(int n = 1) { engine->StepFrames(n, kFrame); }
    void StepSeconds(double s) { engine->StepSeconds(s, kFrame); }
    engine::Scene& scene() { return engine->scene(); }
    // Errors logged so far (game code exceptions, failures).
    int ErrorCount() const { return log.CountLevel(engine::LogLevel::Error); }

    std::filesystem::path dataDir;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testsupport
