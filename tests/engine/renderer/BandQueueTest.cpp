/*
 * Checks how the default thread count is read from an environment variable, and puts the variable
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/renderer/BandQueue.h"

using namespace engine;

TEST(BandPoolTest, ThreadsComeFromTheSettingWhenItIsANumberFromOneTo64) {
    const char* saved = std::getenv("TOYBOX_RENDER_THREADS");
    // Copied, because the setenv calls below may invalidate the pointer getenv returned.
    const std::string keep = saved ? saved : "";
    // hardware_concurrency may return 0, which the clamp turns into 1; 16 cores would give 8.
    const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    struct Case {
        const char* value;
        int threads;
        bool warned;
    };
    for (Case c : {Case{"3", 3, false}, Case{"64", 64, false}, Case{"1", 1, false}, Case{"0", cores, true},
                   Case{"65", cores, true}, Case{"four", cores, true}, Case{"2x", cores, true}, Case{"", cores, true}}) {
        SCOPED_TRACE(c.value);
        setenv("TOYBOX_RENDER_THREADS", c.value, 1);
        // Made anew for each value, so the warnings counted below belong to that value alone.
        LogCapture log;
        EXPECT_EQ(BandPool::DefaultThreads(), c.threads);
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), c.warned ? 1 : 0);
    }
    unsetenv("TOYBOX_RENDER_THREADS");
    EXPECT_EQ(BandPool::DefaultThreads(), cores);
    if (saved) setenv("TOYBOX_RENDER_THREADS", keep.c_str(), 1);
}
