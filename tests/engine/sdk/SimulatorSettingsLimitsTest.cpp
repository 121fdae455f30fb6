// Limits of the simulators' settings file: a number its field can't hold, or a file nested
// deeper than any settings, fails the load instead of being truncated, wrapped, converted out
// of range or running the loader off the stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "../StorageTempDir.h"
#include "engine/sdk/SimulatorSettings.h"

using engine::sdk::SimulatorSettings;
using Json = nlohmann::ordered_json;

TEST(SimulatorSettingsLimits, ValuesTheFieldCannotHoldFailTheLoad) {
    struct Case {
        const char* json;
        const char* path;  // named in the error
    };
    const Case cases[] = {
        {R"({"seed": 1e30})", "seed"},  // was undefined behaviour
        {R"({"seed": -1})", "seed"},    // was wrapped to 4294967295
        {R"({"android": {"torch": {"apiLevel": 30.5}}})", "android.torch.apiLevel"},
        {R"({"admob": {"rewarded": {"paidMicros": 1e19}}})", "admob.rewarded.paidMicros"},
        {R"({"mediation": {"rewarded": {"rewardAmount": true}}})", "mediation.rewarded.rewardAmount"},
        {R"({"mediation": {"screenDensity": 1e39}})", "mediation.screenDensity"},
        {R"({"android": {"nativeAds": {"slotDefaults": {"loadStatus": [1, 4e9]}}}})",
         "android.nativeAds.slotDefaults.loadStatus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        SimulatorSettings s;
        std::string error;
        EXPECT_FALSE(SimulatorSettings::FromJson(Json::parse(c.json), s, error));
        EXPECT_NE(error.find(std::string(c.path) + " has the wrong type"), std::string::npos) << error;
    }
}

TEST(SimulatorSettingsLimits, NumbersThatFitAreTaken) {
    SimulatorSettings s;
    std::string error;
    ASSERT_TRUE(SimulatorSettings::FromJson(Json::parse(R"({"seed": 4294967295,
        "mediation": {"initLatency": 1, "screenDensity": 2.5},
        "admob": {"rewarded": {"paidMicros": -9223372036854775808}},
        "android": {"torch": {"apiLevel": -3}}})"),
                                            s, error))
        << error;
    EXPECT_EQ(s.seed, std::numeric_limits<unsigned>::max());
    EXPECT_EQ(s.mediation.initLatency, 1.0);
    EXPECT_EQ(s.mediation.screenDensity, 2.5f);
    EXPECT_EQ(s.admob.rewarded.base.paidMicros, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.android.torch.apiLevel, -3);
}

class SimulatorSettingsDepth : public StorageTest {
protected:
    bool Load(const std::string& text, std::string& error) {
        const std::string file = (dir / "simulators.json").string();
        std::ofstream(file) << text;
        SimulatorSettings s;
        return SimulatorSettings::LoadFile(file, s, error);
    }
    static std::string NestedValue(int depth) {
        return R"({"firebase": {"values": {"k": )" + std::string(depth, '[') + std::string(depth, ']') + "}}}";
    }
};

TEST_F(SimulatorSettingsDepth, DeeplyNestedFileIsRefused) {
    std::string error;
    EXPECT_TRUE(Load(NestedValue(50), error)) << error;
    EXPECT_FALSE(Load(NestedValue(100000), error));  // overflowed the stack when its value was written out
    EXPECT_NE(error.find("is nested more than 100 deep"), std::string::npos) << error;
}
