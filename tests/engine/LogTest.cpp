/*
 * Checks how values become log text and that a LogCapture keeps each entry with its level.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

using namespace engine;

TEST(Format, ValuesReadAsTheGameWritesThem) {
    EXPECT_EQ(Text(true), "True");
    EXPECT_EQ(Text(false), "False");
    EXPECT_EQ(Text(2.0), "2");
    EXPECT_EQ(Text(0.5), "0.5");
    EXPECT_EQ(Text(0.1f), "0.1");
    EXPECT_EQ(Text(-3), "-3");
    EXPECT_EQ(Cat("n=", 2.0, " on=", true), "n=2 on=True");
}

TEST(Log, CaptureSeesEntriesWithLevels) {
    Debug::SetConsole(false);
    LogCapture cap;
    Debug::Log("a");
    Debug::LogWarning("b");
    // The arguments are joined into one entry, so it is found as the single text "c 1.5".
    Debug::LogErrorf("c ", 1.5);
    EXPECT_TRUE(cap.Contains("a"));
    EXPECT_TRUE(cap.Contains("c 1.5"));
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1);
}
