/*
 * Checks the rectangles that anchors, canvas scaling, image sizing and layout groups produce. The
 * tests build small trees under the fixture's canvas and compare world corners, sizes or insets
 * from the parent with numbers worked out by hand. World positions grow upwards from the screen's
 * lower left, whereas insets count down from the parent's top edge, as rows and columns are read.
 * Layout group results are read only after an immediate rebuild or a stepped frame, and scaler
 * results after a forced canvas update.
 */
#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class RectLayoutTest : public uitest::UiTest {
  protected:
    // Anchors and pivot keep their defaults, which the first test pins to the centre. With both
    // anchors on one point the size delta is the full size; a caller that spreads the anchors
    // turns it into a difference from the parent's size.
    RectTransform* Child(Component* parent, float w, float h) {
        RectTransform* rt = RectTransform::Create("child", parent);
        rt->SetSizeDelta({w, h});
        return rt;
    }
    // The child's left and top inset from its parent's rectangle.
    static Vector2 Inset(RectTransform* child) {
        // Each rectangle is relative to its own pivot, so the child's local position is added to
        // bring its edges into the parent's space. For a centred 100 x 50 child at (-180, 15) in a
        // 500 x 100 parent, left is -180 - 50 + 250 = 20 and top is 50 - (15 + 25) = 10.
        Rect p = child->parentRect()->rect();
        Rect r = child->rect();
        Vector3 lp = child->transform()->localPosition;
        return {lp.x + r.xMin() - p.xMin(), p.yMax() - (lp.y + r.yMax())};
    }
    static void ExpectCorners(RectTransform* rt, Vector2 lo, Vector2 hi) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        // Corner 0 is the lower left and corner 2 the upper right; these two opposite corners fix
        // an unrotated rectangle.
        EXPECT_NEAR(c[0].x, lo.x, 1e-3f);
        EXPECT_NEAR(c[0].y, lo.y, 1e-3f);
        EXPECT_NEAR(c[2].x, hi.x, 1e-3f);
        EXPECT_NEAR(c[2].y, hi.y, 1e-3f);
    }
};

TEST_F(RectLayoutTest, AnchorsPivotAndOffsets) {
    RectTransform* root = canvas->rectTransform();
    EXPECT_EQ(root->rect().size(), Vector2(1080, 1920));

    RectTransform* centred = Child(canvas, 200, 100);
    centred->SetAnchoredPosition({100, 50});
    // The canvas centre (540, 960) plus (100, 50) puts the pivot at (640, 1010), with half of 200
    // x 100 on each side of it.
    ExpectCorners(centred, {540, 960}, {740, 1060});

    RectTransform* topLeft = Child(canvas, 200, 100);
    topLeft->SetAnchors({0, 1}, {0, 1});
    topLeft->SetPivot({0, 1});
    // Y points up, so -10 lowers the top edge from 1920 to 1910 and the 100 high rectangle hangs
    // down to 1810.
    topLeft->SetAnchoredPosition({10, -10});
    ExpectCorners(topLeft, {10, 1810}, {210, 1910});

    RectTransform* stretched = Child(canvas, 0, 0);
    stretched->SetAnchors({0, 0}, {1, 1});
    stretched->SetOffsetMin({10, 20});
    stretched->SetOffsetMax({-30, -40});
    ExpectCorners(stretched, {10, 20}, {1050, 1880});
    // Between spread anchors the size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 -
    // 20 = -60.
    EXPECT_EQ(stretched->sizeDelta(), Vector2(-40, -60));
    EXPECT_EQ(stretched->offsetMin(), Vector2(10, 20));

    // Children of a resized parent keep their anchored positions: stretched ones grow.
    RectTransform* inner = Child(stretched, 0, 0);
    inner->Stretch();
    RectTransform* corner = Child(stretched, 50, 50);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-25, -25});
    // The right edge moves from 1050 to 1080 - 130 = 950. The corner box keeps its centre 25
    // inside that edge, at (925, 1855), so it shifts without changing size.
    stretched->SetOffsetMax({-130, -40});
    ExpectCorners(inner, {10, 20}, {950, 1880});
    ExpectCorners(corner, {900, 1830}, {950, 1880});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-25, -25));

    // Moving the Transform (a move tween, a parent) is the same as moving the anchored position.
    centred->transform()->SetPosition({840, 960, 0});
    // The anchor point is the canvas centre, so 840 - 540 = 300 and 960 - 960 = 0.
    EXPECT_EQ(centred->anchoredPosition(), Vector2(300, 0));
}

TEST_F(RectLayoutTest, ScalerMatchesWidthOrHeight) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Scale comes from the ratios of screen to reference width and height. At 2160 x 1920 these
    // are 2 and 1: a match of 0.5 gives their geometric mean, the square root of 2, not 1.5, while
    // Expand takes the smaller and Shrink the larger. At 540 x 960 both ratios are 0.5, so the
    // match value makes no difference.
    struct Case {
        int w, h;
        float match;
        CanvasScaler::ScreenMatchMode mode;
        float scale;
    } cases[] = {
        {1080, 1920, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1},
        {540, 960, 0.3f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f},
        {1080, 2340, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1},
        {1080, 2340, 1, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 2340.f / 1920},
        {1080, 2340, 7, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 2340.f / 1920},  // clamped to 1
        {2160, 1920, 0.5f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, std::sqrt(2.f)},
        {2160, 1920, 0, CanvasScaler::ScreenMatchMode::Expand, 1},
        {2160, 1920, 0, CanvasScaler::ScreenMatchMode::Shrink, 2},
    };
    // One scaler serves all rows, so every row sets the screen, match and mode again before the
    // update that applies them.
    for (const Case& c : cases) {
        Screen::Set(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        scaler->screenMatchMode = c.mode;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->appliedScaleFactor(), c.scale, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
        Vector2 size = canvas->rectTransform()->rect().size();
        // The canvas measures screen pixels divided by scale: 540 pixels at 0.5 are 1080 units.
        EXPECT_NEAR(size.x, c.w / c.scale, 1e-2f);
        Vector3 corners[4];
        canvas->rectTransform()->GetWorldCorners(corners);
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.w), 1e-2f);  // always covers the screen
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.h), 1e-2f);
    }
}

TEST_F(RectLayoutTest, NativeSizeAndFill) {
    Image* img = Box("img", canvas, 100, 100, 10, 10);
    img->sprite = Sprite::Create("icon", 64, 32);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(64, 32));
    // More pixels per unit means a smaller image: 200 halves the size that the sprite's initial
    // density gave.
    img->sprite->pixelsPerUnit = 200;
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vector2(32, 16));
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(-2);
    EXPECT_EQ(img->fillAmount(), 0);
    img->rectTransform()->SetSizeDelta({100, 100});
    img->preserveAspect = true;
    // The 64 x 32 sprite is 2:1, so the width limits it inside the 100 x 100 box. The drawn 100 x
    // 50 area stays centred on the pivot, which puts its lower edge at -25.
    Rect r = img->drawRect();
    EXPECT_EQ(r.size(), Vector2(100, 50));
    EXPECT_FLOAT_EQ(r.y, -25);
}

struct RowCase {
    const char* name;
    TextAnchor align;
    bool control, expand;
    // Expected left insets of the three counted children, measured from the row's edge with
    // padding included.
    std::vector<float> lefts;
    float width;     // of each child afterwards
    float firstTop;  // of the first child
};

class RowLayout : public RectLayoutTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowLayout, PlacesChildren) {
    const RowCase& c = GetParam();
    RectTransform* row = Child(canvas, 500, 100);
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom, which leaves 480 x 90 for the children.
    h->padding = {20, 0, 10, 0};
    h->spacing = 10;
    h->childAlignment = c.align;
    h->childControlWidth = c.control;
    h->childForceExpandWidth = c.expand;
    h->childForceExpandHeight = false;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Child(row, 100, 50));
    // Neither this inactive child nor the next one, which ignores layout, may take up space. If
    // either counted, the centred, right-aligned and expanding cases would shift.
    Child(row, 70, 70)->gameObject()->SetActive(false);
    Child(row, 70, 70)->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Inset(kids[i]).x, c.lefts[i], 0.01f) << c.name << " child " << i;
        EXPECT_NEAR(kids[i]->rect().width, c.width, 0.01f);
    }
    EXPECT_NEAR(Inset(kids[0]).y, c.firstTop, 0.01f);
}

// Three 100 wide children and two gaps of 10 use 320 of 480, leaving 160. Centring starts at 20 +
// 80 = 100 and right alignment at 20 + 160 = 180. Expanding gives each child a slot of (480 - 20)
// / 3 = 153.333, so starts lie 163.333 apart; only width control makes the child fill its slot.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowLayout,
    ::testing::Values(
        RowCase{"packed", TextAnchor::UpperLeft, false, false, {20, 130, 240}, 100, 10},
        RowCase{"centred", TextAnchor::MiddleCenter, false, false, {100, 210, 320}, 100, 30},
        RowCase{"lower_right", TextAnchor::LowerRight, false, false, {180, 290, 400}, 100, 50},
        RowCase{"spread", TextAnchor::UpperLeft, false, true, {20, 183.333f, 346.667f}, 100, 10},
        RowCase{"filled", TextAnchor::UpperLeft, true, true, {20, 183.333f, 346.667f}, 153.333f, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectLayoutTest, VerticalAndGridWithFitterRebuildEachFrame) {
    RectTransform* column = Child(canvas, 300, 400);
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 5;
    // Without forced expansion the spare height is not shared out, so the second child starts at
    // 40 + 5 = 45.
    v->childForceExpandWidth = v->childForceExpandHeight = false;
    RectTransform* a = Child(column, 100, 40);
    RectTransform* b = Child(column, 100, 60);
    StepFrames(1);
    EXPECT_EQ(Inset(a), Vector2(0, 0));
    EXPECT_EQ(Inset(b), Vector2(0, 45));

    RectTransform* grid = Child(canvas, 250, 10);
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    g->padding = {5, 5, 5, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    auto* fit = grid->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    // The 1 x 1 size is a throwaway, since the grid sets each cell to its cellSize.
    for (int i = 0; i < 5; ++i) cells.push_back(Child(grid, 1, 1));
    StepFrames(1);
    // Five cells in two columns need three rows, and the fitter replaces the initial height of 10
    // with the resulting 290.
    EXPECT_FLOAT_EQ(grid->rect().height, 5 + 3 * 80 + 2 * 20 + 5);
    EXPECT_EQ(Inset(cells[0]), Vector2(5, 5));
    EXPECT_EQ(Inset(cells[1]), Vector2(115, 5));
    // The fifth cell opens the third row: 5 + 2 * (80 + 20) = 205.
    EXPECT_EQ(Inset(cells[4]), Vector2(5, 205));
    EXPECT_EQ(cells[4]->rect().size(), Vector2(100, 80));

    g->constraint = GridLayoutGroup::Constraint::Flexible;  // 250 wide fits 2 columns of 100 + 10
    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    // Inside the padding 390 is left: three columns need 320, four would need 430.
    grid->SetSizeDelta({400, grid->sizeDelta().y});  // now 3 fit
    StepFrames(1);
    // Filling starts in the rightmost of the three columns, at 5 + 2 * 110 = 225, and the fourth
    // cell wraps to the second row in that same column.
    EXPECT_EQ(Inset(cells[0]), Vector2(5 + 2 * 110, 5));
    EXPECT_EQ(Inset(cells[3]), Vector2(5 + 2 * 110, 105));
}

}  // namespace
