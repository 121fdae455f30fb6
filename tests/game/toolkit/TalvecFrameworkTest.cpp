/*
 * Checks the vector, array and scale-animation helpers of TalvecFramework. The pure maths and
 * array cases run as plain tests with no engine, while the cases that need the log, game objects
 * or frame time go through TalvecEngineTest. The punch test moves simulated time in stages, so
 * each scale it expects depends on all the steps taken before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/tween/Tween.h"
#include "game/toolkit/TalvecFramework.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;
using Asse = TalvecFramework::Asse;

namespace {

TEST(TalvecFramework, MapRemapsWithoutClampingAndAxisHelpersDropOneAxis) {
    struct MapCase {
        float v, min1, max1, min2, max2, expected;
    };
    // The expected value is min2 + (v - min1) / (max1 - min1) * (max2 - min2): 5 in 0..10 gives 5
    // + 0.5 * 3 = 6.5, and 6 in 5..8 gives 1 + 1/3 * 6 = 3.
    for (const MapCase& c : std::vector<MapCase>{{5, 0, 10, 5, 8, 6.5f},
                                                 {0, 0, 10, 5, 8, 5},
                                                 {20, 0, 10, 5, 8, 11},  // above the range: extrapolates
                                                 {-10, 0, 10, 5, 8, 2},
                                                 {6, 5, 8, 1, 7, 3}})
        EXPECT_FLOAT_EQ(TalvecFramework::Map(c.v, c.min1, c.max1, c.min2, c.max2), c.expected) << c.v;

    EXPECT_EQ(TalvecFramework::AzzeraAsse({1, 2, 3}, Asse::y), Vector3(1, 0, 3));
    EXPECT_EQ(TalvecFramework::AzzeraAsse({1, 2, 3}, Asse::x), Vector3(0, 2, 3));
    EXPECT_EQ(TalvecFramework::AzzeraAsse({1, 2, 3}, Asse::z), Vector3(1, 2, 0));
    // A value outside the enum matches no axis and leaves the vector unchanged.
    EXPECT_EQ(TalvecFramework::AzzeraAsse({1, 2, 3}, static_cast<Asse>(7)), Vector3(1, 2, 3));
    // The ignored axis holds the 9, so 5 comes out only when that difference is left out: sqrt(3 *
    // 3 + 4 * 4).
    EXPECT_FLOAT_EQ(TalvecFramework::Distanza2D({0, 0, 0}, {3, 9, 4}, Asse::y), 5);
    EXPECT_FLOAT_EQ(TalvecFramework::Distanza2D({0, 0, 0}, {3, 4, 9}, Asse::z), 5);
}

TEST(TalvecFramework, ArrayHelpers) {
    EXPECT_FALSE(TalvecFramework::ComparaArray({true}, {true, true}));
    EXPECT_TRUE(TalvecFramework::ComparaArray({true, false}, {true, false}));
    EXPECT_FALSE(TalvecFramework::ComparaArray({true, false}, {true, true}));
    EXPECT_TRUE(TalvecFramework::ComparaArray({}, {}));

    // The destination starts shorter than the source, so the copy has to resize it as well as fill
    // it.
    std::vector<bool> to{false};
    TalvecFramework::CopiaArray({true, false, true}, to);
    EXPECT_EQ(to, (std::vector<bool>{true, false, true}));

    EXPECT_TRUE(TalvecFramework::IsArrayTrue({}));
    EXPECT_TRUE(TalvecFramework::IsArrayTrue({true, true}));
    EXPECT_FALSE(TalvecFramework::IsArrayTrue({true, false}));
}

class TalvecEngineTest : public testsupport::EngineTest {};

TEST_F(TalvecEngineTest, CentroideIsTheMeanAndAnEmptyListLogsAndGivesZero) {
    EXPECT_EQ(TalvecFramework::Centroide({{0, 0, 0}, {2, 4, 6}}), Vector3(1, 2, 3));
    EXPECT_EQ(TalvecFramework::Centroide({}), kZero3);
    EXPECT_TRUE(log.Contains("Centroide richiede un array di Vector3!"));
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(TalvecEngineTest, CopiaArrayOfCollidersAndDebugArrayLogEachOne) {
    auto* a = GameObject::Create("A")->AddComponent<BoxCollider>();
    auto* b = GameObject::Create("B")->AddComponent<BoxCollider>();
    std::vector<Ref<Collider>> to;
    TalvecFramework::CopiaArray({Ref<Collider>(a), Ref<Collider>(b)}, to);
    ASSERT_EQ(to.size(), 2u);
    EXPECT_EQ(to[1].get(), b);
    // Clearing here makes the count below cover DebugArray's own entries alone, one per collider.
    log.Clear();
    TalvecFramework::DebugArray(to);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_NE(log.Entries()[0].text.find("A"), std::string::npos);
    EXPECT_NE(log.Entries()[1].text.find("B"), std::string::npos);
}

// A punch grows the object, then brings it back; a second punch mid-way cancels the
// first and starts from the scale reached.
TEST_F(TalvecEngineTest, PunchGrowsAndReturnsAndASecondPunchRestartsFromTheCurrentScale) {
    auto* go = GameObject::Create("Punched");
    Transform* t = go->transform();
    TalvecFramework::Punch(t, 2, 1, 0.5f, 0.5f);
    StepSeconds(0.45);
    EXPECT_NEAR(t->localScale.x, 2, 0.05f);
    StepSeconds(0.65);
    EXPECT_NEAR(t->localScale.x, 1, 1e-3f);
    EXPECT_FALSE(Tween::IsTweening(go));

    // This punch takes 1 s to grow to 3 and 0.5 s to return, so at 0.3 s it is still growing.
    TalvecFramework::Punch(t, 3, 1, 1, 0.5f);
    StepSeconds(0.3);
    const float reached = t->localScale.x;
    ASSERT_GT(reached, 1.1f);
    ASSERT_LT(reached, 2.9f);
    TalvecFramework::Punch(t, 1.5f, 1, 1, 0.5f);
    StepFrames(1);
    EXPECT_LE(std::fabs(t->localScale.x - reached), 0.2f);  // from where it stood, not from 1
    StepSeconds(0.95);
    // The cancelled punch would now be about 1.27 s old and half-way through its return, pulling
    // the scale away from 1.5.
    EXPECT_NEAR(t->localScale.x, 1.5f, 0.05f);  // the first punch's return never ran
    StepSeconds(0.7);
    EXPECT_NEAR(t->localScale.x, 1, 1e-3f);
}

}  // namespace
