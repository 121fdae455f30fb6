#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "engine/render/ArtCatalogue.h"

using namespace engine;

TEST(ArtCatalogueNames, NamesGiveShapeColourAndSizeAndTheSameSpriteAgain) {
    Resources::ClearAssets();
    struct Case {
        const char* name;
        SpriteShape shape;
        const char* colour;
        float w, h;
    };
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
}

TEST(ArtCatalogueNames, IconsHaveStableDistinctColoursAndDefaultsCoverThePalette) {
    Resources::ClearAssets();
    auto a = ArtCatalogue::Icon("BIA"), b = ArtCatalogue::Icon("Slime");
    EXPECT_EQ(ArtCatalogue::Icon("BIA"), a);
    EXPECT_EQ(a->color, ArtCatalogue::ColorFromId("BIA"));
    EXPECT_NE(a->color, b->color);
    EXPECT_EQ(ArtCatalogue::Icon(7)->name, "icon_7");
    ArtCatalogue::RegisterDefaults();
    EXPECT_EQ(Resources::LoadAll<Sprite>("Art").size(), 8 * ArtCatalogue::Palette().size());
    EXPECT_EQ(Resources::LoadAll<Sprite>("Icons").size(), 3u);
}
