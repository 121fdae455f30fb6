/*
 * Checks how a row of item buttons is unlocked, remembered and reset. Choosing a locked item plays
 * a rewarded video, and its reward hides the lock, stores a 1 under toy id, mode text and item
 * index, and calls onApply. A later visit reads that store only while the remote flag allows it.
 * The fixture boots to home, selects the toy and rebuilds the picker for each visit, so locks
 * begin shown and only the preferences carry over. The last tests cover the daily reset of those
 * stored keys.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/DataFolder.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/sdk/MaxSimulator.h"
#include "engine/ui/Image.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ToyData.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using engine::sdk::MaxSimulator;

namespace {

constexpr const char* kToy = "XUCXAC";

// Records what the picker reports in applied and ticks, so a test can tell a free pick from one
// paid for with a video: both land in applied, only the free one in ticks.
class ItemPickerTest : public testsupport::MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        // Has to come before boot, so that no rewarded video is loaded under the default settings.
        if (!rewardedFill) MaxSimulator::Settings().rewarded.base.fill = false;
        BootToHome();
        // The picker's preference keys and event values start with the selected toy's id, so a toy
        // must be selected before a visit.
        home()->SetGameStart(kToy);
        remote()->configAds.isResetSkinModelNewDay = true;
    }
    // A visit: a picker over `count` item buttons, each with children icon (0), frame (1)
    // and lock icon (2), all locked.
    ItemPicker* Visit(ItemPickerSettings settings, int count = 4) {
        // The former picker goes away with its buttons, so an item can be unlocked in the new
        // visit only through the store or a new choice.
        if (picker) Destroy(picker->gameObject());
        applied.clear();
        ticks.clear();
        BuildScope build;
        auto* root = GameObject::Create("Picker");
        picker = root->AddComponent<ItemPicker>();
        picker->settings = settings;
        for (int i = 0; i < count; ++i) {
            auto* button = GameObject::Create("Item" + std::to_string(i), root->transform());
            GameObject::Create("Icon", button->transform())->AddComponent<Image>();
            GameObject::Create("Frame", button->transform())->AddComponent<Image>();
            // The lock's position in this list is the item's id, and the button is found as the
            // lock's parent. Icon, frame and lock must be created in this order, because frames
            // are looked up by child index.
            picker->iconRewards.emplace_back(GameObject::Create("Lock", button->transform()));
        }
        // Both callbacks are in place before the caller steps the first frame, when the picker
        // makes its choice at start.
        picker->onApply = [this](int id) { applied.push_back(id); };
        picker->onChosenWithoutVideo = [this](int id) { ticks.push_back(id); };
        return picker;
    }
    bool Locked(int id) { return picker->iconRewards[id]->activeSelf(); }
    // Goes from the lock up to the button and takes child 1, the frame under the default settings.
    Color Frame(int id) {
        return picker->iconRewards[id]->transform()->parent()->GetChild(1)->gameObject()->GetComponent<Image>()->color;
    }
    int VideosShown() { return JournalCount("Max.ShowRewardedAd("); }
    // Chooses an item and waits out a rewarded video, if one plays.
    void ChooseAndWatch(int id) {
        // The wait covers the video, its reward and its close. For an item that needs no video it
        // merely lets time pass.
        picker->Choose(id);
        StepSeconds(5);
    }

    // Read once in SetUp, so a derived fixture must change it before calling the base SetUp.
    bool rewardedFill = true;
    ItemPicker* picker = nullptr;
    std::vector<int> applied;
    std::vector<int> ticks;
};

// Leaves the other settings at their defaults, under which item 0 is free and chosen at start.
ItemPickerSettings Row(std::string mode, std::string event) {
    ItemPickerSettings s;
    s.modeText = std::move(mode);
    s.nameEvent = std::move(event);
    return s;
}

struct MemoryCase {
    const char* name;
    bool remembered;  // ConfigAds.isResetSkinModelNewDay
    const char* mode;
};

// Each case runs two visits over the same preferences, which makes the remote flag the only thing
// that decides whether the unlock is still there.
class PickerMemory : public ItemPickerTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(PickerMemory, AnUnlockLastsIntoTheNextVisitOnlyWhileRemembered) {
    const MemoryCase& c = GetParam();
    remote()->configAds.isResetSkinModelNewDay = c.remembered;
    // The stored key uses the index from 0 and the event counts from 1: item 2 with mode CupTea is
    // stored as XUCXACCupTea2 but reported as XUCXAC_3.
    const std::string key = std::string(kToy) + c.mode + "2";

    // First visit: item 0 is chosen at start for free; item 2 costs a video.
    Visit(Row(c.mode, "model_XUCXAC"));
    StepFrames(1);
    EXPECT_EQ(applied, std::vector<int>{0});
    EXPECT_EQ(ticks, std::vector<int>{0});
    EXPECT_FALSE(Locked(0));
    // Taken after the free choice at start, so the differences below count only videos for item 2.
    const int videos = VideosShown();
    ChooseAndWatch(2);
    EXPECT_EQ(VideosShown(), videos + 1);
    EXPECT_EQ(applied, (std::vector<int>{0, 2}));
    EXPECT_EQ(ticks, std::vector<int>{0});  // a rewarded unlock is no free pick
    EXPECT_FALSE(Locked(2));
    EXPECT_TRUE(Locked(1));
    EXPECT_EQ(PlayerPrefs::GetInt(key), 1);  // stored either way
    EXPECT_EQ(CountEvent("model_XUCXAC", "XUCXAC_3"), 1);
    EXPECT_TRUE(log.Contains(std::string("Set \n Name: XUCXAC") + c.mode + " Id: 2 Value: 1"));
    EXPECT_EQ(Frame(2), Color(1, 1, 1, 1));
    // Choosing an item turns its frame white and the other frames red, including that of item 0
    // chosen earlier.
    for (int i : {0, 1, 3}) EXPECT_EQ(Frame(i), Color(1, 0, 0, 1));

    // Within the visit a hidden lock stays hidden whatever the store says.
    remote()->configAds.isResetSkinModelNewDay = false;
    // The flag is off here, so a picker that consulted the store instead of the lock would ask for
    // a second video.
    picker->Choose(2);
    EXPECT_EQ(applied.back(), 2);
    EXPECT_EQ(VideosShown(), videos + 1);
    // The case's own flag must be back before the next visit reads the store.
    remote()->configAds.isResetSkinModelNewDay = c.remembered;

    // Next visit.
    Visit(Row(c.mode, "model_XUCXAC"));
    StepFrames(1);
    // The store holds 1 in both cases. Without the flag it is ignored and the lock comes back.
    EXPECT_EQ(Locked(2), !c.remembered);
    EXPECT_TRUE(Locked(1));
    ChooseAndWatch(2);
    // The total since the first visit: a remembered item stays at one video, a forgotten one costs
    // a second.
    EXPECT_EQ(VideosShown(), videos + (c.remembered ? 1 : 2));
    EXPECT_EQ(applied.back(), 2);
    if (c.remembered) {
        EXPECT_TRUE(log.Contains(std::string("Get \n Name: XUCXAC") + c.mode + " Id: 2 Value: 1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PickerMemory,
                         ::testing::Values(MemoryCase{"Remembered", true, ""}, MemoryCase{"NotRemembered", false, ""},
                                           MemoryCase{"RememberedWithModeText", true, "CupTea"}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

// The ad names count items from 1.
TEST_F(ItemPickerTest, ChoosingItemThreeAsksForTheVideoNamedAfterItemFour) {
    Visit(Row("", "model_XUCXAC"));
    StepFrames(1);
    ChooseAndWatch(3);
    EXPECT_EQ(CountEvent("model_XUCXAC", "XUCXAC_4"), 1);
    EXPECT_EQ(applied.back(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("XUCXAC3"), 1);
}

// Pairs the two start settings with their outcome after a single frame.
struct StartCase {
    const char* name;
    bool isFreeFirst;
    bool isChooseAtStart;
    std::vector<int> appliedAtStart;
    bool asksAtStart;  // a video for item 0
};

class PickerStart : public ItemPickerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PickerStart, TheFirstItemAtStart) {
    const StartCase& c = GetParam();
    ItemPickerSettings s = Row("Topping", "model_BOBATEA_TOPPING");
    s.isFreeFirst = c.isFreeFirst;
    s.isChooseAtStart = c.isChooseAtStart;
    const int videos = VideosShown();
    Visit(s);
    StepFrames(1);
    EXPECT_EQ(applied, c.appliedAtStart);
    EXPECT_EQ(VideosShown() > videos, c.asksAtStart);
    // An unrewarded item 0 stays locked. When a video is asked for, one frame is too short to earn
    // its reward, so the lock is still shown here too.
    EXPECT_EQ(Locked(0), c.appliedAtStart.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PickerStart,
                         ::testing::Values(StartCase{"FreeFirstChosen", true, true, {0}, false},
                                           StartCase{"NoFreeItemAsksAVideo", false, true, {}, true},
                                           StartCase{"NotChosenAtStart", true, false, {}, false}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(ItemPickerTest, AnIndexOutOfRangeDoesNothing) {
    Visit(Row("", "model_XUCXAC"));
    StepFrames(1);
    // Item 0 was applied at start and would hide whether the calls below applied anything.
    applied.clear();
    const int videos = VideosShown();
    // With four items the valid ids are 0 to 3, so -1 and 4 are the nearest misses on either side.
    // Both are logged with the item count and not raised as errors.
    picker->Choose(-1);
    picker->Choose(4);
    picker->Apply(7);
    StepSeconds(1);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(VideosShown(), videos);
    EXPECT_TRUE(log.Contains("ItemPicker Choose: no item -1 of 4"));
    EXPECT_TRUE(log.Contains("ItemPicker Apply: no item 7 of 4"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ItemPickerTest, TheFrameChildIsConfigurable) {
    ItemPickerSettings s = Row("", "model_XUCXAC");
    // Child 0 is the icon in the built buttons, so the tint must now land there.
    s.frameChildIndex = 0;
    Visit(s);
    StepFrames(1);
    auto color = [&](int item, int child) {
        return picker->iconRewards[item]
            ->transform()
            ->parent()
            ->GetChild(child)
            ->gameObject()
            ->GetComponent<Image>()
            ->color;
    };
    EXPECT_EQ(color(0, 0), Color(1, 1, 1, 1));
    EXPECT_EQ(color(1, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(color(1, 1), Color(1, 1, 1, 1));  // the other child is left alone
}

class ItemPickerNoVideo : public ItemPickerTest {
  protected:
    // The order matters: the base SetUp reads the flag and boots.
    void SetUp() override {
        rewardedFill = false;
        ItemPickerTest::SetUp();
    }
};

TEST_F(ItemPickerNoVideo, ALockedItemWithoutAVideoOpensTheNoAdsPopup) {
    Visit(Row("", "model_XUCXAC"));
    StepFrames(1);
    picker->Choose(2);
    StepSeconds(1);
    // The failed request leaves the picker as it was: only the free item 0 is applied, the lock
    // stays and nothing is stored.
    EXPECT_TRUE(home()->PopupNoAds->activeSelf());
    EXPECT_EQ(applied, std::vector<int>{0});
    EXPECT_TRUE(Locked(2));
    EXPECT_EQ(PlayerPrefs::GetInt("XUCXAC2"), 0);
}

// The daily reset clears toy id + 0..99 of every catalogue toy where such a key exists, and
// nothing else; a missing key already reads as locked.
TEST_F(ItemPickerTest, TheDailyResetKeepsModeTextKeysHighIndicesAndOtherIds) {
    // The first two keys lie inside the reset range. The other three fall just outside it: an
    // index of 100, a mode text between id and index, and an id that is not in the catalogue.
    PlayerPrefs::SetInt("BIA3", 1);
    PlayerPrefs::SetInt("XUCXAC99", 1);
    PlayerPrefs::SetInt("XUCXAC100", 1);
    PlayerPrefs::SetInt("BOBATEACupTea3", 1);
    PlayerPrefs::SetInt("NOTATOY2", 1);
    home()->ResetItemSkinReward();
    EXPECT_TRUE(log.Contains("Reset Item Skin"));
    // The default of -1 tells a key stored as 0 from one that was removed.
    EXPECT_EQ(PlayerPrefs::GetInt("BIA3", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("XUCXAC99", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("THACH0"));
    EXPECT_EQ(PlayerPrefs::GetInt("XUCXAC100"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("BOBATEACupTea3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("NOTATOY2"), 1);
    EXPECT_GT(data()->gameData.timeRewardDaily, 0);
}

// A huge remote catalogue doesn't grow the preferences file through the reset.
TEST_F(ItemPickerTest, TheDailyResetOfAHugeCatalogueWritesNoNewKeys) {
    // Saves first so that the size taken below includes all pending values and the growth measured
    // is that of the reset alone.
    PlayerPrefs::Save();
    const auto file = DataFolder::Get() / PlayerPrefs::kFileName;
    const auto before = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
    remote()->toyDatas.clear();
    // 20000 toys with 100 indices each would make two million keys if the reset wrote missing
    // ones. The 4096 bytes allowed below leave room only for small changes.
    for (int i = 0; i < 20000; ++i) remote()->toyDatas.push_back(ToyData{"T" + std::to_string(i), 0, 0, 0, 0});
    home()->ResetItemSkinReward();
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey("T0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("T19999" "99"));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_LT(std::filesystem::file_size(file), before + 4096);
}

}  // namespace
