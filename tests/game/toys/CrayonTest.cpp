#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Slider.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/Crayon/CrayOnChangeValue.h"
#include "game/toys/Crayon/Drawable.h"
#include "game/toys/Crayon/DrawingSettings.h"
#include "game/toys/Crayon/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;
using testsupport::World;

namespace {

constexpr const char* kToy = "CRAYON";
constexpr float kPerUnit = 80;  // canvas texels per world unit

class CrayonTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "Crayon", &BuildCrayon);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(canvas(), nullptr);
        AudioMixer::Current()->ClearRecord();
        ticks_ = RelaxTicks();
    }

    Drawable* canvas() const { return FindObjectOfType<Drawable>(); }
    DrawingSettings* settings() const { return FindObjectOfType<DrawingSettings>(); }
    Slider* slider() const { return settings()->transparencySlider->GetComponent<Slider>(); }
    std::vector<Color32> Texels() const { return canvas()->drawable_texture->GetPixels32(); }
    Color32 Texel(int x, int y) const { return canvas()->drawable_texture->GetPixel32(x, y); }
    int Painted() const {
        int n = 0;
        for (const Color32& c : Texels()) n += c.a > 0;
        return n;
    }
    // A canvas texel's centre as a world point.
    testsupport::At OnCanvas(float x, float y) const {
        const Vector3 c = canvas()->transform()->position();
        return World({c.x + (x - 200) / kPerUnit, c.y + (y - 240) / kPerUnit, 0});
    }
    int TicksSince() const { return RelaxTicks() - ticks_; }
    int Crayons() const { return AudioMixer::Current()->PlayCount("Crayon_Paint"); }
    // The interface is laid out on the 1080 x 1920 screen itself: buttons anchored at the
    // bottom centre, the slider from x 190 to 890 at y 330.
    void Click(const RectTransform* button) { input->Tap(Pixels(540 + button->anchoredPosition().x, 150)); }
    static constexpr float kSliderY = 330, kSliderLeft = 190, kSliderRight = 890;

    int ticks_ = 0;
};

// A cleared canvas is transparent black; a tap stamps one 7 x 7 red square at the finger
// and plays no crayon sound.
TEST_F(CrayonTest, ATapStampsOneSquareAndPlaysNothing) {
    Open();
    EXPECT_EQ(Drawable::drawable.get(), canvas());
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(Texel(10, 10), Color32(0, 0, 0, 0));
    EXPECT_EQ(Drawable::Pen_Width, 3);
    input->Tap(OnCanvas(100, 120));
    EXPECT_EQ(Painted(), 49);
    for (int x = 97; x <= 103; ++x)
        for (int y = 117; y <= 123; ++y) EXPECT_EQ(Texel(x, y), Color32(255, 0, 0, 255)) << x << "," << y;
    EXPECT_EQ(Crayons(), 0);
    EXPECT_EQ(TicksSince(), 0);
    EXPECT_EQ(ErrorCount(), 0);
}

// One square per pixel of distance between two stamped pixels, the first at the start:
// floor(d) + 1 squares, and one square from a point to itself.
TEST_F(CrayonTest, ColourBetweenStampsOneSquarePerPixelOfDistance) {
    Open();
    struct Case {
        float d;
        int squares;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2.5f, 3}, Case{10.7f, 11}}) {
        SCOPED_TRACE(c.d);
        canvas()->ResetCanvas();
        canvas()->cur_colors.assign(Texels().size(), Color32(0, 0, 0, 0));
        canvas()->ColourBetween({50, 60}, {50 + c.d, 60}, 3, {0, 0, 1, 1});
        canvas()->ApplyMarkedPixelChanges();
        EXPECT_EQ(Painted(), (c.squares + 6) * 7);
        EXPECT_EQ(Texel(47, 60).b, 255);
        EXPECT_EQ(Texel(47 + c.squares + 5, 60).b, 255);
        EXPECT_EQ(Texel(47 + c.squares + 6, 60).a, 0);
    }
}

// Pixel coordinates round to the nearest texel, halves to the even one.
TEST_F(CrayonTest, PixelCoordinatesRoundHalvesToEven) {
    Open();
    const Vector3 c = canvas()->transform()->position();
    struct Case {
        float localX;  // world units from the canvas centre
        float pixel;
    };
    for (const Case& k :
         {Case{1 / 32.f, 202}, Case{3 / 32.f, 208}, Case{5 / 32.f, 212}, Case{-1 / 32.f, 198}, Case{0.2f, 216}})
        EXPECT_EQ(canvas()->WorldToPixelCoordinates({c.x + k.localX, c.y}), Vector2(k.pixel, 240)) << k.localX;
}

// A fast stroke is continuous: every texel of the row between the two frames' points is red.
TEST_F(CrayonTest, AFastStrokeLeavesAContinuousLine) {
    Open();
    input->Press(OnCanvas(40, 200));
    input->MoveTo(OnCanvas(360, 200));
    input->Release();
    for (int x = 37; x <= 363; ++x) EXPECT_EQ(Texel(x, 200), Color32(255, 0, 0, 255)) << x;
    EXPECT_EQ(Texel(365, 200).a, 0);
    EXPECT_EQ(Painted(), (320 + 7) * 7);
}

// A press that begins off the canvas draws nothing, even on it, until the finger lifts;
// one begun on it and leaving it resumes, unconnected, on coming back.
TEST_F(CrayonTest, APressBegunOffTheCanvasDrawsNothingUntilTheLift) {
    Open();
    input->Press(World({0, 4.2f, 0}));
    for (int k = 0; k <= 10; ++k) input->MoveTo(OnCanvas(100 + 10 * static_cast<float>(k), 300));
    EXPECT_EQ(Painted(), 0);
    EXPECT_TRUE(canvas()->no_drawing_on_current_drag);
    input->Release();
    EXPECT_FALSE(canvas()->no_drawing_on_current_drag);

    input->Press(OnCanvas(100, 100));
    input->MoveTo(World({0, 4.2f, 0}));
    input->MoveTo(OnCanvas(300, 100));
    input->Release();
    EXPECT_EQ(Painted(), 2 * 49);
    EXPECT_EQ(Texel(200, 100).a, 0);
}

// While the finger moves, on the canvas or off it, a crayon sound starts about every 50 ms
// and every 5th moving frame ticks; 100 ms after the lift the effect source stops.
TEST_F(CrayonTest, AMovingFingerScratchesAndTicksEveryFifthFrame) {
    Open();
    input->Press(World({-2, 4.2f, 0}));
    for (int k = 1; k <= 30; ++k) input->MoveTo(World({-2 + 0.1f * static_cast<float>(k), 4.2f, 0}));
    EXPECT_EQ(TicksSince(), 6);
    EXPECT_GE(Crayons(), 6);
    EXPECT_LE(Crayons(), 10);
    EXPECT_EQ(Painted(), 0);
    input->Frames(5);
    EXPECT_EQ(TicksSince(), 6);
    input->Release();
    auto* audio = AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    StepSeconds(0.05);
    EXPECT_TRUE(audio->sfxSource->isPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(audio->sfxSource->isPlaying());
}

// The slider sets the crayon's alpha at once and another crayon keeps it; the finger on
// the slider draws, sounds and ticks nothing.
TEST_F(CrayonTest, TheSliderSetsTheAlphaAndSuspendsDrawing) {
    Open();
    input->Press(Pixels(kSliderRight - 5, kSliderY));
    for (int k = 1; k <= 10; ++k) input->MoveTo(Pixels(kSliderRight - 5 - 30 * static_cast<float>(k), kSliderY));
    EXPECT_TRUE(canvas()->isPaint);
    input->Release();
    EXPECT_FALSE(canvas()->isPaint);
    const float alpha = slider()->value();
    EXPECT_LT(alpha, 0.8f);
    EXPECT_NEAR(Drawable::Pen_Colour.a, alpha, 1e-6f);
    EXPECT_EQ(TicksSince(), 0);
    EXPECT_EQ(Crayons(), 0);
    EXPECT_EQ(Painted(), 0);

    Click(settings()->greenPaint.get());
    EXPECT_EQ(Drawable::Pen_Colour, Color(0, 1, 0, alpha));
    EXPECT_EQ(settings()->greenPaint->transform()->localScale, Vector3(1.2f, 1.2f, 1));
    EXPECT_EQ(settings()->redPaint->transform()->localScale, Vector3(1, 1, 1));
    input->Tap(OnCanvas(200, 200));
    EXPECT_EQ(Texel(200, 200), Color32(Color(0, 1, 0, alpha)));
}

// A control hidden under a pressed finger no longer holds drawing up.
TEST_F(CrayonTest, HidingThePressedSliderLetsDrawingGoOn) {
    Open();
    input->Press(Pixels((kSliderLeft + kSliderRight) / 2, kSliderY));
    ASSERT_TRUE(canvas()->isPaint);
    settings()->SetEraser();
    EXPECT_FALSE(settings()->transparencySlider->activeSelf());
    EXPECT_FALSE(canvas()->isPaint);
    input->Release();
    input->Tap(OnCanvas(50, 50));
    EXPECT_EQ(Texel(50, 50), Color32(255, 255, 255, 0));  // the eraser drew
}

// The eraser writes transparent white, so the paper behind shows; it keeps the brush.
TEST_F(CrayonTest, TheEraserMakesTexelsTransparent) {
    Open();
    input->Drag({OnCanvas(100, 200), OnCanvas(300, 200)}, 0.3);
    ASSERT_EQ(Texel(200, 200), Color32(255, 0, 0, 255));
    Click(settings()->eraserPaint.get());
    EXPECT_FALSE(settings()->transparencySlider->activeSelf());
    EXPECT_EQ(settings()->eraserPaint->transform()->localScale, Vector3(1.2f, 1.2f, 1));
    input->Drag({OnCanvas(200, 150), OnCanvas(200, 250)}, 0.3);
    EXPECT_EQ(Texel(200, 200), Color32(255, 255, 255, 0));
    EXPECT_EQ(Texel(150, 200), Color32(255, 0, 0, 255));
    Click(settings()->redPaint.get());
    EXPECT_TRUE(settings()->transparencySlider->activeSelf());
    EXPECT_EQ(Drawable::Pen_Colour, Color(1, 0, 0, 1));
}

TEST_F(CrayonTest, LeavingMidStrokeLeavesNothingBehind) {
    Open();
    input->Press(OnCanvas(100, 100));
    for (int k = 1; k <= 6; ++k) input->MoveTo(OnCanvas(100 + 20 * static_cast<float>(k), 100));
    ASSERT_GT(Painted(), 0);
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_FALSE(Drawable::drawable);
    EXPECT_EQ(FindObjectsOfType<Drawable>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(Drawable::drawable.get(), canvas());
    EXPECT_EQ(Painted(), 0);
    EXPECT_EQ(Drawable::Pen_Colour, Color(1, 0, 0, 1));
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: a stroke across the canvas shows in the crayon's colour.
TEST_F(CrayonTest, TheFrameShowsTheStroke) {
    Open();
    testsupport::FrameCheck frames;
    auto blank = frames.Render("blank");
    input->Drag({OnCanvas(60, 240), OnCanvas(340, 240)}, 0.4);
    auto drawn = frames.Render("drawn");
    int x0, y0, x1, y1;
    const testsupport::At a = OnCanvas(80, 240), b = OnCanvas(320, 240);
    const Vector2 pa = a.ToPixels(), pb = b.ToPixels();
    frames.ToFrame(pa.x, pa.y, x0, y0);
    frames.ToFrame(pb.x, pb.y, x1, y1);
    const testsupport::FrameRect line{x0, y0 - 2, x1, y0 + 3};
    EXPECT_GT(testsupport::CompareRegion(blank, drawn, line).changedShare, 0.9);
    EXPECT_GT(testsupport::ShareNear(drawn, line, Color32(255, 0, 0, 255), 40), 0.8);
    (void)y1;
}

}  // namespace
