/*
 * Tests the region functions on small hand-painted buffers, where the expected numbers can be
 * worked out, and then FrameCheck on the running main scene. The scene tests boot to the home
 * screen, check that hiding a toy cell changes its area and not the strip above it, and check when
 * Render writes PNG files. ScopedEnv switches the output folder for one block at a time.
 */
#include "support/FrameCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "game/shell/ToyItem.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using testsupport::CompareRegion;
using testsupport::FrameCheck;
using testsupport::FrameRect;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied because setenv may invalidate the pointer getenv returned. The name
    // is kept only as a pointer, so it has to outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An optional tells a variable that was unset from one that was empty, and each is put
        // back as it was.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(FrameCheckRegions, CompareCountsChangedPixelsOnlyInsideTheRegion) {
    FrameBuffer a(40, 20), b(40, 20);
    a.Fill({10, 20, 30, 255});
    b.Fill({10, 20, 30, 255});
    // Paints the top-left 10 x 10 block of b, raising red from 10 to 250.
    for (int row = 0; row < 10; ++row)
        for (int x = 0; x < 10; ++x) b.SetPixel(x, row, {250, 20, 30, 255});

    auto same = CompareRegion(a, b, {20, 0, 40, 20});
    EXPECT_EQ(same.pixels, 400);
    EXPECT_EQ(same.changedShare, 0);
    EXPECT_EQ(same.meanAbs, 0);

    // A quarter of a 20 x 20 region, one channel off by 240.
    auto part = CompareRegion(a, b, {0, 0, 20, 20});
    EXPECT_DOUBLE_EQ(part.changedShare, 0.25);
    EXPECT_DOUBLE_EQ(part.meanAbs, 240.0 / 3 * 0.25);

    // Clipped to the frame; an empty region compares nothing.
    EXPECT_EQ(CompareRegion(a, b, {-10, -10, 5, 5}).pixels, 25);
    EXPECT_EQ(CompareRegion(a, b, {50, 0, 60, 10}).pixels, 0);
    // Small differences stay under the threshold.
    b.SetPixel(30, 5, {20, 30, 40, 255});
    // The changed pixel is 10 off in each channel, below the default threshold of 24, yet it still
    // adds 30 / (3 * 400) to the mean.
    EXPECT_EQ(CompareRegion(a, b, {20, 0, 40, 20}).changedShare, 0);
    EXPECT_GT(CompareRegion(a, b, {20, 0, 40, 20}).meanAbs, 0);

    // Two places of one frame: the changed block against an unchanged one, then against itself.
    EXPECT_DOUBLE_EQ(testsupport::CompareRegions(b, {0, 0, 10, 10}, b, {20, 0, 30, 10}).changedShare, 1);
    EXPECT_EQ(testsupport::CompareRegions(b, {0, 0, 10, 10}, a, {0, 0, 10, 10}).pixels, 100);
    // The pixel changed at x = 30 is outside, since the right edge is exclusive.
    EXPECT_EQ(testsupport::CompareRegions(b, {20, 0, 30, 10}, a, {25, 5, 35, 15}).changedShare, 0);
    // From (35, 15) only 5 columns and 5 rows are left in a 40 x 20 frame.
    EXPECT_EQ(testsupport::CompareRegions(b, {20, 0, 30, 10}, a, {35, 15, 45, 25}).pixels, 25);

    EXPECT_EQ(testsupport::MeanColor(b, {0, 0, 10, 10}), (Color32{250, 20, 30, 255}));
    float cx = 0, cy = 0;
    ASSERT_TRUE(testsupport::CentreOf(b, {0, 0, 40, 20}, {250, 20, 30, 255}, 10, cx, cy));
    EXPECT_FLOAT_EQ(cx, 5);
    EXPECT_FLOAT_EQ(cy, 5);
    EXPECT_FALSE(testsupport::CentreOf(b, {20, 0, 40, 20}, {250, 20, 30, 255}, 10, cx, cy));
    EXPECT_NEAR(testsupport::Contrast({0, 0, 0, 255}, {255, 255, 255, 255}), 21, 1e-9);
    EXPECT_NEAR(CompareRegion(a, a, {0, 0, 40, 20}).maxContrast, 1, 1e-9);
    // The brighter red gives a ratio of about 4.6.
    EXPECT_GT(part.maxContrast, 2);
    EXPECT_DOUBLE_EQ(testsupport::ShareNear(b, {0, 0, 20, 10}, {250, 20, 30, 255}), 0.5);
}

// The class name becomes the suite name, which is part of the PNG file names expected below.
class FrameCheckTest : public testsupport::MainSceneTest {};

TEST_F(FrameCheckTest, AToyCellShowsWhereItsRectangleIsAndGoesWhenHidden) {
    BootToHome();
    StepSeconds(0.5);  // the day's cookie offer grows in as the home screen opens
    FrameCheck frames;
    game::ToyItem* cell = Cell("BIA");
    ASSERT_NE(cell, nullptr);
    // Measured while the cell shows and then used for both frames.
    FrameRect area = frames.AreaOf(cell->gameObject());
    ASSERT_FALSE(area.empty());
    EXPECT_GE(area.x0, 0);
    EXPECT_LE(area.x1, frames.renderer().width());

    FrameBuffer shown = frames.Render("shown");
    cell->gameObject()->SetActive(false);
    StepFrames(1);
    FrameBuffer hidden = frames.Render("hidden");

    EXPECT_GT(CompareRegion(shown, hidden, area).changedShare, 0.3);
    // Well away from the cell nothing changed.
    FrameRect top{0, 0, frames.renderer().width(), area.y0 - 40};
    // A cell within 40 pixels of the top leaves no strip to compare.
    if (!top.empty()) {
        EXPECT_EQ(CompareRegion(shown, hidden, top).changedShare, 0);
    }
}

TEST_F(FrameCheckTest, FramesAreWrittenToTheNamedFolder) {
    BootToHome();
    auto dir = dataDir / "frames";
    {
        ScopedEnv env("TOYBOX_TEST_FRAMES", dir.string());
        FrameCheck frames;
        // The space in the label becomes '_' in the file name.
        frames.Render("home screen");
    }
    EXPECT_TRUE(std::filesystem::exists(
        dir / "FrameCheckTest.FramesAreWrittenToTheNamedFolder-home_screen.png"));
    // Without the variable nothing is written.
    {
        // Set to empty rather than left alone, so a folder given to the whole test run doesn't
        // count here.
        ScopedEnv env("TOYBOX_TEST_FRAMES", "");
        FrameCheck frames;
        frames.Render("again");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "FrameCheckTest.FramesAreWrittenToTheNamedFolder-again.png"));
}
