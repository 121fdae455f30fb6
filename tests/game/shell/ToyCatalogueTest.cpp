/*
 * Checks the home screen's toy grids: how the remote toy list and the icon sprites become rows of
 * cells, how starring a cell feeds the favourites tab, and what tab and cell clicks do. Some tests
 * replace the catalogue through the fixture and read the rebuilt grid back as a list of ids; the
 * others work on the toys the booted scene already has. Both kinds share the lists and the save
 * record reached through home(), remote() and data(), so the scene must be booted before any of
 * these is touched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/TabToyPanel.h"
#include "game/shell/ToyContaner.h"
#include "game/shell/ToyItem.h"
#include "game/toolkit/DataController.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

class ToyCatalogue : public testsupport::MainSceneTest {
  protected:
    // A catalogue of (id, tag) and icons named as given; then the GAME grid is built again.
    void Catalogue(const std::vector<std::pair<std::string, int>>& toys, const std::vector<std::string>& icons) {
        // Both lists are emptied first, so a test's grid holds its own toys and nothing from the
        // booted catalogue.
        remote()->toyDatas.clear();
        // The last field is the tag that decides badge and place: the ordering test shows 2 as
        // hot, 1 as new and 0 as plain.
        for (auto& [id, tag] : toys) remote()->toyDatas.push_back(ToyData{id, 0, 0, 0, tag});
        home()->iconToys.clear();
        for (auto& name : icons) home()->iconToys.push_back(Sprite::Create(name, 128, 128));
        // Cleared before the rebuild, so that later log checks see the messages of this build
        // alone.
        log.Clear();
        Rebuild(*home()->toyPanel);
    }
    static void Rebuild(TabToyPanel& grid) {
        // The two calls belong together: after the pair the old rows must already be gone, as the
        // callers read the grid without stepping a frame.
        grid.Init(true);
        grid.Init(false);
    }
    // The shown cells' ids in grid order; "-" for a hidden cell.
    static std::vector<std::string> Cells(TabToyPanel& grid) {
        // Hidden cells stay in the result, so its length is three per row and a gap in the middle
        // of a row can be seen.
        std::vector<std::string> out;
        for (auto& row : grid.listToyContainers)
            for (auto& cell : row->toyItems) out.push_back(cell->gameObject()->activeSelf() ? cell->id : "-");
        return out;
    }
    static int RowsUnder(TabToyPanel& grid) {
        // Counts the scene's children instead of listToyContainers, which would miss a row dropped
        // from the list but still attached. Children without the row component, such as a message,
        // are left out.
        int n = 0;
        for (auto* child : grid.transform()->children())
            if (child->gameObject()->GetComponent<ToyContaner>()) ++n;
        return n;
    }
    ToyItem* CellOf(TabToyPanel& grid, const std::string& id) {
        // Finds shown cells only and gives null for a hidden or unknown id, so check the result
        // before use. The pointer belongs to the present build of the grid; look the cell up again
        // after a rebuild.
        for (auto& row : grid.listToyContainers)
            for (auto& cell : row->toyItems)
                if (cell->id == id && cell->gameObject()->activeSelf()) return cell.get();
        return nullptr;
    }
    static bool StarOn(ToyItem& cell) {
        // The star picture sits on the button's first child, not on the button itself, so the
        // order of its children matters here.
        auto* image = cell.starAddF->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
        return image->sprite == cell.starOn;
    }
    std::vector<std::string> Favourites() {
        std::vector<std::string> out;
        for (auto& f : data()->gameData.favouriteDatas) out.push_back(f.idF);
        return out;
    }
};

TEST_F(ToyCatalogue, TenToysMakeFourRowsOfThreeAndTwoEmptyRows) {
    BootToHome();
    std::vector<std::pair<std::string, int>> toys;
    std::vector<std::string> icons;
    for (int i = 0; i < 10; ++i) {
        toys.push_back({"T" + std::to_string(i), 0});
        icons.push_back("T" + std::to_string(i));
    }
    // An eleventh toy with no matching sprite: the filter drops it and logs its id, and it takes
    // no cell.
    toys.push_back({"NOICON", 0});
    Catalogue(toys, icons);
    auto& grid = *home()->toyPanel;
    // Ten toys at three a row need 3 + 3 + 3 + 1, so four rows; two empty rows follow, giving 18
    // cells of which 8 are hidden.
    ASSERT_EQ(grid.listToyContainers.size(), 6u);
    EXPECT_EQ(RowsUnder(grid), 6);  // the rows of the earlier build left at once
    EXPECT_EQ(Cells(grid), (std::vector<std::string>{"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "-",
                                                     "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(log.Contains("Remove toy: NOICON"));
    float rows = 0;
    for (auto& row : grid.listToyContainers) rows += row->gameObject()->GetComponent<RectTransform>()->rect().height;
    // The grid is exactly as tall as its rows together, the empty ones included.
    EXPECT_FLOAT_EQ(grid.gameObject()->GetComponent<RectTransform>()->rect().height, rows);
    EXPECT_GT(rows, 0);
    // Shown cells carry their icon and no name text.
    ToyItem* cell = CellOf(grid, "T3");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->iconGame->enabled());
    EXPECT_EQ(cell->iconGame->sprite->name, "T3");
    EXPECT_FALSE(cell->txtNameGame->gameObject()->activeSelf());
}

TEST_F(ToyCatalogue, HotThenNewThenTheRestInCatalogueOrder) {
    BootToHome();
    // B and D share tag 2 and keep their catalogue order, C with tag 1 follows, then A and E. Five
    // toys fill two rows, and two empty rows bring the total to 12 cells.
    Catalogue({{"A", 0}, {"B", 2}, {"C", 1}, {"D", 2}, {"E", 0}}, {"A", "B", "C", "D", "E"});
    EXPECT_EQ(Cells(*home()->toyPanel),
              (std::vector<std::string>{"B", "D", "C", "A", "E", "-", "-", "-", "-", "-", "-", "-"}));
    EXPECT_TRUE(CellOf(*home()->toyPanel, "B")->iconHot->gameObject()->activeSelf());
    EXPECT_FALSE(CellOf(*home()->toyPanel, "B")->iconNew->gameObject()->activeSelf());
    EXPECT_TRUE(CellOf(*home()->toyPanel, "C")->iconNew->gameObject()->activeSelf());
    EXPECT_FALSE(CellOf(*home()->toyPanel, "A")->iconNew->gameObject()->activeSelf());
    EXPECT_FALSE(CellOf(*home()->toyPanel, "A")->iconHot->gameObject()->activeSelf());
}

// The filter ignores case, the icon lookup does not: a lower-case icon leaves a gap.
TEST_F(ToyCatalogue, ALowerCaseIconPassesTheFilterButItsCellStaysHidden) {
    BootToHome();
    // SLIME still takes the second slot, so C does not move up into the gap.
    Catalogue({{"A", 0}, {"SLIME", 0}, {"C", 0}}, {"A", "slime", "C"});
    EXPECT_EQ(Cells(*home()->toyPanel), (std::vector<std::string>{"A", "-", "C", "-", "-", "-", "-", "-", "-"}));
    EXPECT_FALSE(log.Contains("Remove toy: SLIME"));
}

TEST_F(ToyCatalogue, StarringTwiceLeavesTheFavouritesAsTheyWere) {
    BootToHome();
    ToyItem* cell = Cell("BIA");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->starAddF->gameObject()->activeSelf());
    EXPECT_FALSE(StarOn(*cell));
    // One button both adds and removes: the first click stores the id and lights the star, the
    // second undoes both.
    cell->starAddF->onClick.Invoke();
    EXPECT_EQ(Favourites(), (std::vector<std::string>{"BIA"}));
    EXPECT_TRUE(StarOn(*cell));
    cell->starAddF->onClick.Invoke();
    EXPECT_TRUE(Favourites().empty());
    EXPECT_FALSE(StarOn(*cell));
    EXPECT_TRUE(log.Contains("Save Game: BIA"));
    EXPECT_TRUE(log.Contains("Remove Game: BIA"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ToyCatalogue, TheFavouritesTabListsStarredToysInStarredOrderWithoutStars) {
    BootToHome();
    auto& favourites = *home()->toyFavouritePanel;
    // Lower case here and upper case further down open the same tab, so the panel name is matched
    // without regard to case.
    home()->OnClickSelectPanel("favourite");
    EXPECT_TRUE(home()->isFavourite);
    EXPECT_TRUE(home()->panelFavourite->activeSelf());
    EXPECT_FALSE(home()->panelGame->activeSelf());
    EXPECT_TRUE(favourites.mesNoToy->activeSelf());
    // With nothing starred there are no rows at all, not even the empty ones that end the GAME
    // grid.
    EXPECT_EQ(Cells(favourites), std::vector<std::string>{});

    home()->OnClickSelectPanel("GAME");
    Cell("XUCXAC")->AddFavourite();
    Cell("BIA")->AddFavourite();
    data()->gameData.favouriteDatas.emplace_back("GONE");  // no longer in the catalogue
    home()->OnClickSelectPanel("FAVOURITE");
    EXPECT_FALSE(favourites.mesNoToy->activeSelf());
    // The id without a toy is passed over, leaving two toys in a single row of three; this tab
    // adds no empty rows either.
    EXPECT_EQ(Cells(favourites), (std::vector<std::string>{"XUCXAC", "BIA", "-"}));
    for (const char* id : {"XUCXAC", "BIA"}) EXPECT_FALSE(CellOf(favourites, id)->starAddF->gameObject()->activeSelf());

    // Another tab empties the favourites grid down to its message.
    home()->OnClickSelectPanel("GAME");
    EXPECT_FALSE(home()->isFavourite);
    EXPECT_TRUE(favourites.listToyContainers.empty());
    EXPECT_EQ(RowsUnder(favourites), 0);
    EXPECT_EQ(favourites.transform()->childCount(), 1);
}

TEST_F(ToyCatalogue, TabButtonsShowWhichTabIsSelected) {
    BootToHome();
    auto* favouriteButton = home()->btnFavourite->gameObject()->GetComponent<Button>();
    favouriteButton->onClick.Invoke();
    // The event is counted before any time passes, while the sprites and scales are read after a
    // quarter of a second.
    EXPECT_EQ(CountEvent("open_favourite", ""), 1);
    StepSeconds(0.25);
    EXPECT_EQ(home()->btnFavourite->sprite, home()->spriteSelectMenu);
    EXPECT_EQ(home()->btnGame->sprite, home()->spriteNormalMenu);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(home()->btnFavourite->transform()->GetChild(i)->localScale.x, 1.3f);
        EXPECT_FLOAT_EQ(home()->btnGame->transform()->GetChild(i)->localScale.x, 1);
    }
}

// The cell's click goes through the fake loading screen; the toy opens behind it.
TEST_F(ToyCatalogue, ACellOpensItsToyBehindTheFakeLoadingScreen) {
    BootToHome();
    remote()->configAds.StartToyCount = 100;
    Cell("XUCXAC")->gameObject()->GetComponent<Button>()->onClick.Invoke();
    // The order is the point: the cover shows first with no toy running, then the toy starts while
    // still covered, and only then does the cover go.
    StepFrames(1);
    EXPECT_TRUE(FakeLoadingShown());
    EXPECT_FALSE(ToyRunning());
    ASSERT_TRUE(StepUntil([this] { return ToyRunning(); }, 5));
    EXPECT_TRUE(FakeLoadingShown());
    EXPECT_EQ(home()->nameToySelect, "XUCXAC");
    ASSERT_TRUE(StepUntil([this] { return !FakeLoadingShown(); }, 1));
}

}  // namespace
