/*
 * Checks the ad ids that AppConfig returns against the fixture's settings, and CheckSettings,
 * which names a missing key or a repeated unit in the log while keeping the id itself out of it.
 * The second test edits a copy of the settings text, loads it and reads the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "game/ads/AdsFixture.h"
#include "game/ads/AppConfig.h"

using namespace adstest;
using game::AppConfig;

TEST_F(AdsTest, AdIdsComeFromTheSettingsFile) {
    EXPECT_EQ(AppConfig::MAX_INTER_ID(), kInter);
    EXPECT_EQ(AppConfig::MAX_REWARD_ID(), kReward);
    EXPECT_EQ(AppConfig::MAX_BANNER_ID(), kBanner);
    EXPECT_EQ(AppConfig::MAX_MREC_ID(), kMrec);
    EXPECT_EQ(AppConfig::MAX_OPEN_ID(), kOpen);
    EXPECT_EQ(AppConfig::AdjustAppToken(), kAdjustToken);
    EXPECT_EQ(AppConfig::AdmobBannerBigSizeAds(), "admob-big");
    EXPECT_TRUE(AppConfig::CheckSettings());
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
}

TEST_F(AdsTest, CheckSettingsNamesMissingKeysAndRepeatedUnitsButNeverValues) {
    std::string text = kSettings;
    // The searched text must occur in the settings: a miss gives npos, and std::string::replace
    // then throws out_of_range.
    auto replace = [&](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    // The rectangle now shares the interstitial's id, and the warning names the rectangle's key.
    replace("\"mrec-unit\"", "\"inter-unit\"");
    replace("\"adjust\": {\"appToken\": \"adjusttoken1\"},", "");
    ASSERT_TRUE(engine::Settings::LoadText(text, "test"));
    EXPECT_FALSE(AppConfig::CheckSettings());
    EXPECT_TRUE(log.Contains("Ad setting repeats another mediation unit: max.mrecId"));
    EXPECT_TRUE(log.Contains("Ad setting missing: adjust.appToken"));
    EXPECT_FALSE(log.ContainsSubstring("inter-unit"));
}
