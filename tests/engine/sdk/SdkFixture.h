#pragma once
// Fresh simulators for each test and a hand-stepped unscaled clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/sdk/SdkQueue.h"
#include "engine/sdk/Simulators.h"

namespace sdktest {

class SdkFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        engine::sdk::Simulators::ResetAll();
    }
    void TearDown() override { engine::sdk::Simulators::ResetAll(); }

    // Frames of 1/60 s, pumping the queue at the start of each, as the engine does.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Frame() {
        now_ += 1.0 / 60;
        engine::sdk::SdkQueue::Instance().Pump(now_);
    }
    double Now() const { return now_; }

    // Journal texts starting with prefix, recorded since the last Mark().
    std::vector<std::string> Since(const std::string& prefix = "") const {
        return engine::sdk::SdkJournal::Instance().Texts(prefix, mark_);
    }
    void Mark() { mark_ = engine::sdk::SdkJournal::Instance().Size(); }

  private:
    double now_ = 0;
    std::size_t mark_ = 0;
};

}  // namespace sdktest
