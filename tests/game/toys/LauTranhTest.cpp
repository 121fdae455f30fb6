#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Texture2D.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/LauTranh/PictureBrush.h"
#include "game/toys/LauTranh/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;
using testsupport::World;

namespace {

constexpr const char* kToy = "LAUTRANH";
constexpr Vector3 kSheetCentre{0, 0.1f, 0};
constexpr Vector2 kSheetSize{4.8f, 7.2f};

class LauTranhTest : public testsupport::MainSceneTest {
protected:
    // Changes the brush as the builder left it, before it starts (null: the toy as it plays).
    static inline std::function<void(PictureBrush*)> tweak;

    void SetUp() override {
        MainSceneTest::SetUp();
        tweak = nullptr;
        ToyRegistry::Register(kToy, "LauTranh", [] {
            GameObject* toy = BuildLauTranh();
            if (tweak) tweak(toy->GetComponentInChildren<PictureBrush>());
            return toy;
        });
        input = std::make_unique<testsupport::InputHelpers>(*engine);
        BootToHome();
        for (auto* carousel : FindObjectsOfType<FeatureBannerControl>(true)) carousel->timeRateSwipe = 1e9f;
        home()->OnClickCloseFortuneCookies();  // the player closes the day's cookie first
        StepSeconds(1.5);
        home_ = testsupport::Storm::CaptureHome(*engine);
        log.Clear();
    }
    void TearDown() override {
        tweak = nullptr;
        input.reset();
        MainSceneTest::TearDown();
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        StepFrames(1);
        ASSERT_NE(brush(), nullptr);
        ASSERT_NE(brush()->bgChange, nullptr);
        AudioMixer::Current()->ClearRecord();
        ticks_ = Ticks();
        pulses_ = Haptics::Current()->count();
    }
    // Chalkboard mode on a dark board.
    void OpenChalkboard(int resX = 256, int resY = 384) {
        tweak = [resX, resY](PictureBrush* b) {
            b->gommaAppannato = false;
            b->resX = resX;
            b->resY = resY;
            b->coloreFoglio = {0.1f, 0.2f, 0.15f, 1};
        };
        Open();
    }

    PictureBrush* brush() const { return FindObjectOfType<PictureBrush>(); }
    Color Texel(int x, int y) const { return brush()->bgChange->GetPixel(x, y); }
    // World point of a texture coordinate on the sheet.
    testsupport::At OnSheet(float u, float v) const {
        return World({kSheetCentre.x + kSheetSize.x * (u - 0.5f), kSheetCentre.y + kSheetSize.y * (v - 0.5f), 0});
    }
    // Texels that differ from the colour.
    int Unlike(const Color& c) const {
        int n = 0;
        for (const Color& t : brush()->bgChange->GetPixels())
            n += glm::distance(Vector4(t.r, t.g, t.b, t.a), Vector4(c.r, c.g, c.b, c.a)) > 1e-3f;
        return n;
    }
    int Ticks() const {
        int n = 0;
        for (auto& c : FindObjectOfType<CanvasProcessRelax>()->relaxCalls)
            if (c.countRate > 0) ++n;
        return n;
    }
    int TicksSince() const { return Ticks() - ticks_; }
    int PulsesSince() const { return Haptics::Current()->count() - pulses_; }
    int Swishes() const { return AudioMixer::Current()->PlayCount("LauTranh_Swish"); }
    // A stroke along x at height v, dx pixels a frame, for the frames given.
    void Stroke(float u, float v, float dx, int frames) {
        const Vector2 start = OnSheet(u, v).ToPixels();
        input->Press(Pixels(start.x, start.y));
        for (int k = 1; k <= frames; ++k) input->MoveTo(Pixels(start.x + dx * static_cast<float>(k), start.y));
    }

    std::string LeftBehind() {
        StepSeconds(1 + AudioController::kRecheckSeconds);
        std::string out;
        for (auto& p : testsupport::Storm::CompareHome(home_, testsupport::Storm::CaptureHome(*engine)))
            out += p + "\n";
        return out;
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    testsupport::Storm::HomeState home_;
    int ticks_ = 0;
    int pulses_ = 0;
};

// The glass opens fogged over one of the three pictures, its stamps and sizes read back.
TEST_F(LauTranhTest, OpensFoggedOverOneOfThePictures) {
    Open();
    PictureBrush* b = brush();
    EXPECT_EQ(b->bgChange->width(), 256);
    EXPECT_EQ(b->bgChange->height(), 384);
    EXPECT_EQ(b->bgChange->GetPixels(), b->BgOrigin->GetPixels());
    ASSERT_EQ(b->sfondoVetro.size(), 3u);
    EXPECT_EQ(b->materialeSfondo->mainTexture(), b->sfondoVetro[static_cast<size_t>(b->caso)]);
    EXPECT_EQ(b->materialeFoglio->mainTexture(), b->bgChange);
    EXPECT_EQ(b->diagonaleSchermo, 2202);
    EXPECT_EQ(b->resXpennello, 8);
    EXPECT_EQ(b->resXpennelloCanc, 24);
    EXPECT_EQ(b->resXpennelloCanc1, 20);
    EXPECT_EQ(b->telecamera.get(), Camera::main());
    EXPECT_EQ(ErrorCount(), 0);
}

// 2 pixels stamp only the current point; 3 pixels the previous one too; 30 pixels the current
// point, then the previous one and the nine between at tenths of the way. A fine sheet and a
// one-texel chalk tell the stamps apart.
TEST_F(LauTranhTest, AMoveOfDPixelsStampsDOverThreeMore) {
    struct Case {
        float pixels;
        int precisione;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{30, 10}}) {
        SCOPED_TRACE(c.pixels);
        tweak = [](PictureBrush* b) {
            b->gommaAppannato = false;
            b->resX = 1536;
            b->resY = 64;
            b->coloreFoglio = {0, 0, 0, 1};
            b->pennelloGesso = Texture2D::Create(1, 1);
            b->pennelloGesso->SetPixel(0, 0, {1, 1, 1, 1});
        };
        Open();
        const Vector2 start = OnSheet(0.3f, 0.5f).ToPixels();
        input->Press(Pixels(start.x, start.y));
        brush()->CancellaCanvas();
        input->MoveTo(Pixels(start.x + c.pixels, start.y));
        EXPECT_EQ(brush()->precisione, c.precisione);
        EXPECT_EQ(Unlike({0, 0, 0, 1}), c.precisione + 1);
        input->Release();
        ASSERT_TRUE(PressBack());
    }
}

// Whole stamps that would cross the right or top edge or start within a stamp of the left
// edge are skipped, per stamp and mode; so are stamps reaching below the lower edge.
TEST_F(LauTranhTest, EdgeRejectionsPerStampAndMode) {
    struct Case {
        bool fog;
        bool eraser;
        int x, y;
        bool written;
    };
    const std::vector<Case> cases = {
        // chalk, 8 x 8
        {false, false, 8, 100, false},
        {false, false, 9, 100, true},
        {false, false, 247, 100, true},
        {false, false, 248, 100, false},
        {false, false, 100, 375, true},
        {false, false, 100, 376, false},
        {false, false, 100, 0, true},
        {false, false, 100, -1, false},
        // eraser, 24 x 24
        {false, true, 24, 100, false},
        {false, true, 25, 100, true},
        {false, true, 232, 100, false},
        {false, true, 100, 359, true},
        {false, true, 100, 360, false},
        {false, true, 100, -3, false},
        // fog wipe, 20 x 20, under the chalk's limits as well
        {true, false, 8, 100, false},
        {true, false, 9, 100, true},
        {true, false, 235, 100, true},
        {true, false, 236, 100, false},
        {true, false, 100, 363, true},
        {true, false, 100, 364, false},
        {true, false, 100, -1, false},
        // eraser on the fog, under the wipe's limits as well
        {true, true, 25, 100, true},
        {true, true, 232, 100, false},
        {true, true, 100, 360, false},
    };
    for (bool fog : {false, true}) {
        if (fog) {
            tweak = nullptr;
            Open();
        } else {
            OpenChalkboard();
        }
        for (const Case& c : cases) {
            if (c.fog != fog) continue;
            SCOPED_TRACE(testing::Message()
                         << (fog ? "fog " : "chalk ") << (c.eraser ? "eraser " : "") << c.x << "," << c.y);
            brush()->coloreFoglio = {0.5f, 0, 0.5f, 1};
            brush()->CancellaCanvas();
            if (c.eraser)
                brush()->Cancellino();
            else
                brush()->CambiaColore(0);
            brush()->Paint(c.x, c.y);
            EXPECT_EQ(Unlike({0.5f, 0, 0.5f, 1}) > 0, c.written);
        }
        ASSERT_TRUE(PressBack());
    }
    EXPECT_EQ(ErrorCount(), 0);
}

// Colour 0 draws with the chalk's own texels, another colour tints them; the eraser keeps
// the tint for later.
TEST_F(LauTranhTest, ChalkColoursTintTheStampButColourZero) {
    OpenChalkboard();
    PictureBrush* b = brush();
    const Color chalk = b->originalGesso[0];
    b->CambiaColore(0);
    EXPECT_EQ(b->gesso, b->originalGesso);
    b->Paint(50, 50);
    EXPECT_NEAR(Texel(50, 50).r, chalk.r, 1e-6f);
    b->CambiaColore(2);
    const Color tint = b->colori[2];
    EXPECT_FALSE(b->cursoreCancellino->activeSelf());
    EXPECT_TRUE(b->cursorePennello->activeSelf());
    b->Cancellino();
    EXPECT_TRUE(b->gomma);
    EXPECT_TRUE(b->cursoreCancellino->activeSelf());
    EXPECT_FALSE(b->cursorePennello->activeSelf());
    EXPECT_NEAR(b->gesso[0].g, chalk.g * tint.g, 1e-6f);
    b->Paint(100, 100);
    EXPECT_EQ(Texel(101, 101), b->cancellino[0]);
    b->gomma = false;
    b->Paint(150, 150);
    EXPECT_NEAR(Texel(150, 150).g, chalk.g * tint.g, 1e-6f);
    EXPECT_NEAR(Texel(150, 150).b, chalk.b * tint.b, 1e-6f);
}

// On the fog the eraser stamps the eraser's texels, not the wipe's; the wipe button brings
// the wipe back, and clear paints the whole sheet in the paper colour.
TEST_F(LauTranhTest, TheEraserOnTheFogAndTheButtons) {
    Open();
    input->Tap(Pixels(540, 150));  // eraser
    EXPECT_TRUE(brush()->gomma);
    input->Tap(OnSheet(0.5f, 0.5f));
    EXPECT_EQ(Texel(129, 193), brush()->cancellino[0]);
    input->Tap(Pixels(210, 150));  // wipe
    EXPECT_FALSE(brush()->gomma);
    input->Tap(OnSheet(0.5f, 0.5f));
    EXPECT_EQ(Texel(129, 193), Color(0, 0, 0, 0));
    input->Tap(Pixels(870, 150));  // clear
    EXPECT_EQ(Unlike(brush()->coloreFoglio), 0);
}

// A slow stroke wipes a continuous line in silence with no tick; a fast start swishes and
// pulses once and then ticks every 0.5 s; a sharp turn swishes again; a still finger ends it.
TEST_F(LauTranhTest, AFastStartSwishesAndTicksASlowStrokeDoesNot) {
    Open();
    Stroke(0.2f, 0.3f, 10, 60);
    input->Release();
    EXPECT_EQ(Swishes(), 0);
    EXPECT_EQ(PulsesSince(), 0);
    EXPECT_EQ(TicksSince(), 0);
    const int row = static_cast<int>(0.3f * 384) + 1;
    const int x0 = static_cast<int>(0.2f * 256) + 1;
    const int x1 = x0 + static_cast<int>(600 / (kSheetSize.x * 192) * 256) - 2;
    for (int x = x0; x <= x1; ++x) EXPECT_EQ(Texel(x, row).a, 0) << x;

    Stroke(0.06f, 0.6f, 30, 26);  // past the swish's length at the slowest pitch
    EXPECT_TRUE(brush()->mosso);
    EXPECT_EQ(Swishes(), 1);
    EXPECT_EQ(PulsesSince(), 1);
    EXPECT_EQ(TicksSince(), 0);
    const Vector2 turn = OnSheet(0.06f, 0.6f).ToPixels() + Vector2(30 * 26, 0);
    for (int k = 1; k <= 20; ++k) input->MoveTo(Pixels(turn.x - 30 * static_cast<float>(k), turn.y));
    EXPECT_EQ(Swishes(), 2);
    EXPECT_EQ(PulsesSince(), 1);
    EXPECT_EQ(TicksSince(), 1);
    input->Frames(1);
    EXPECT_FALSE(brush()->mosso);
    input->Frames(40);
    EXPECT_EQ(TicksSince(), 1);
    input->Release();
}

// The eraser starts a stroke in silence, and its ticks still come.
TEST_F(LauTranhTest, TheEraserStrokesSilently) {
    Open();
    brush()->Cancellino();
    Stroke(0.06f, 0.4f, 25, 32);
    EXPECT_TRUE(brush()->mosso);
    EXPECT_EQ(Swishes(), 0);
    EXPECT_EQ(PulsesSince(), 0);
    EXPECT_EQ(TicksSince(), 1);
    input->Release();
}

// A finger that lifts off the sheet ends the stroke; the next touch begun off the sheet
// draws from the last hit when it slides on.
TEST_F(LauTranhTest, AStrokeEndsOffTheSheetAndTheNextStartsFromTheLastHit) {
    Open();
    Stroke(0.3f, 0.8f, 30, 10);
    ASSERT_TRUE(brush()->mosso);
    input->MoveTo(World({0, 4.6f, 0}));
    input->Release();
    EXPECT_FALSE(brush()->mosso);

    const Vector2 last = brush()->hitPrima.textureCoord, entry{0.5f, 0.05f};
    const Vector2 mid = (last + entry) * 0.5f;
    const int mx = static_cast<int>(mid.x * 256) + 5, my = static_cast<int>(mid.y * 384) + 5;
    ASSERT_GT(Texel(mx, my).a, 0.5f);
    input->Press(World({0, -4.6f, 0}));
    input->MoveTo(OnSheet(entry.x, entry.y));
    input->Release();
    // Between the last hit (near the top) and the entry (near the bottom) the fog is gone.
    EXPECT_EQ(Texel(mx, my).a, 0);
}

TEST_F(LauTranhTest, TheChalkboardStartsInThePaperColour) {
    OpenChalkboard();
    EXPECT_EQ(Unlike({0.1f, 0.2f, 0.15f, 1}), 0);
    brush()->CambiaColore(1);
    Stroke(0.3f, 0.5f, 8, 20);
    input->Release();
    EXPECT_GT(Unlike({0.1f, 0.2f, 0.15f, 1}), 100);
    input->PressKey(KeyCode::Menu);
    EXPECT_EQ(brush()->raggio, 1);
}

TEST_F(LauTranhTest, LeavingMidStrokeLeavesNothingBehind) {
    Open();
    Stroke(0.2f, 0.5f, 30, 12);
    ASSERT_TRUE(PressBack());
    input->Release();
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(FindObjectsOfType<PictureBrush>(true).size(), 0u);
    EXPECT_EQ(ErrorCount(), 0);

    Open();
    EXPECT_EQ(brush()->bgChange->GetPixels(), brush()->BgOrigin->GetPixels());
    EXPECT_FALSE(brush()->mosso);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
}

// On screen: where the finger wipes, the picture behind the fog shows.
TEST_F(LauTranhTest, TheFrameShowsThePictureWhereTheFogIsWiped) {
    Open();
    testsupport::FrameCheck frames;
    auto fogged = frames.Render("fogged");
    for (int row = 0; row < 4; ++row) {
        Stroke(0.15f, 0.3f + 0.05f * static_cast<float>(row), 12, 50);
        input->Release();
    }
    auto wiped = frames.Render("wiped");
    int x0, y0, x1, y1;
    const Vector2 a = OnSheet(0.25f, 0.5f).ToPixels(), b = OnSheet(0.6f, 0.36f).ToPixels();
    frames.ToFrame(a.x, a.y, x0, y0);
    frames.ToFrame(b.x, b.y, x1, y1);
    EXPECT_GT(testsupport::CompareRegion(fogged, wiped, {x0, y0, x1, y1}).changedShare, 0.8);
}

}  // namespace
