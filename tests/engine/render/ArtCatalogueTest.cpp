/*
 * Checks the catalogue that draws placeholder sprites from nothing but a name or id. Names are
 * split into shape, colour and size, results are kept in Resources under Art and Icons, and a
 * repeated request returns the same object. Since that store is shared by the process, the tests
 * that depend on its contents clear it first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Resources.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Color32.h"
#include "engine/render/Texture2D.h"

using namespace engine;

TEST(ArtCatalogueNames, NamesGiveShapeColourAndSizeAndTheSameSpriteAgain) {
    Resources::ClearAssets();
    struct Case {
        const char* name;
        SpriteShape shape;
        const char* colour;
        float w, h;
    };
    // The cases cover words in either order, mixed case, other separators, a single number for a
    // square and WxH for a rectangle. A size of 0 counts as none and gives the default 100.
    for (auto c : {Case{"ball_red", SpriteShape::Circle, "red", 100, 100},
                   Case{"star_gold_64", SpriteShape::Star, "gold", 64, 64},
                   Case{"Button-Green 200x80", SpriteShape::RoundedRect, "green", 200, 80},
                   Case{"blue_heart", SpriteShape::Heart, "blue", 100, 100},
                   Case{"gem_pink_0", SpriteShape::Diamond, "pink", 100, 100}}) {
        SCOPED_TRACE(c.name);
        auto s = ArtCatalogue::Get(c.name);
        ASSERT_TRUE(s);
        Color want;
        ASSERT_TRUE(ArtCatalogue::PaletteColor(c.colour, want));
        EXPECT_EQ(s->shape, c.shape);
        EXPECT_EQ(s->color, want);
        EXPECT_EQ(s->rect.width, c.w);
        EXPECT_EQ(s->rect.height, c.h);
        EXPECT_EQ(s->name, c.name);
        // Compares pointers: the second request must find the stored sprite, and so must a load by
        // its Art path.
        EXPECT_EQ(ArtCatalogue::Get(c.name), s);
        EXPECT_EQ(Resources::Load<Sprite>(std::string("Art/") + c.name), s);
    }
    // No colour word: a colour of its own, the same on every run.
    auto odd = ArtCatalogue::Get("mystery");
    EXPECT_EQ(odd->shape, SpriteShape::Rect);
    EXPECT_EQ(odd->color, ArtCatalogue::ColorFromId("mystery"));
    // Registered sprites win over names.
    auto mine = ArtCatalogue::Make("circle_red", SpriteShape::Ring, Color::Black(), 10, 10);
    EXPECT_EQ(ArtCatalogue::Get("circle_red"), mine);
    // Later tests in this process draw the catalogue's own red circle.
    Resources::ClearAssets();
}

TEST(ArtCatalogueNames, IconsHaveStableDistinctColoursAndDefaultsCoverThePalette) {
    Resources::ClearAssets();
    auto a = ArtCatalogue::Icon("BIA"), b = ArtCatalogue::Icon("Slime");
    EXPECT_EQ(ArtCatalogue::Icon("BIA"), a);
    EXPECT_EQ(a->color, ArtCatalogue::ColorFromId("BIA"));
    EXPECT_NE(a->color, b->color);
    EXPECT_EQ(ArtCatalogue::Icon(7)->name, "icon_7");
    ArtCatalogue::RegisterDefaults();
    // Eight sprites for each palette colour.
    EXPECT_EQ(Resources::LoadAll<Sprite>("Art").size(), 8 * ArtCatalogue::Palette().size());
    // The icons are those requested above: BIA, Slime and icon_7. Asking for BIA twice added just
    // one.
    EXPECT_EQ(Resources::LoadAll<Sprite>("Icons").size(), 3u);
}

// A labelled icon: the id's colour as its body, the id written across the middle on one
// line, transparent outside the rounded corners.
TEST(ArtCatalogueLabelledIcon, TheIdIsWrittenOnOneLineAcrossItsColour) {
    // Ids of 3, 8 and 10 letters: a long one has to shrink to fit, not wrap onto a second line.
    for (const std::string id : {"BIA", "KEYBOARD", "FIDGETCUBE"}) {
        SCOPED_TRACE(id);
        auto icon = engine::ArtCatalogue::LabelledIcon(id, 128);
        ASSERT_NE(icon->texture, nullptr);
        const auto& tex = *icon->texture;
        const engine::Color32 body(engine::ArtCatalogue::ColorFromId(id));
        EXPECT_EQ(tex.GetPixel32(0, 0).a, 0) << "a rounded corner";
        // In the middle of an edge row, clear of both the rounded corners and the lettering, so it
        // must be the plain body colour.
        EXPECT_EQ(tex.GetPixel32(64, 4), body);
        int firstRow = -1, lastRow = -1;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const auto c = tex.GetPixel32(x, y);
                const int diff = std::abs(c.r - body.r) + std::abs(c.g - body.g) + std::abs(c.b - body.b);
                // A pixel counts as lettering if it is opaque and its channels differ from the
                // body by more than 120 in total. This leaves out the translucent corner edges and
                // faint blends around the letters.
                if (c.a == 255 && diff > 120) {
                    if (firstRow < 0) firstRow = y;
                    lastRow = y;
                }
            }
        ASSERT_GE(firstRow, 0) << "no letters";
        // The first and last rows with lettering bound the text's height. Under 50 of 128 rows
        // means a single line, and their mean must lie within 15 rows of the middle.
        EXPECT_LT(lastRow - firstRow, 50) << "one line";
        EXPECT_LT(std::abs((firstRow + lastRow) / 2 - 64), 16) << "across the middle";
    }
}
