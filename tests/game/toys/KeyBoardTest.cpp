/*
 * Plays the KeyBoard toy from its home cell and checks typing, the held delete, the key styles,
 * the timed offer and the rendered screen. Style 0 has keys bound in the scene and style 1 has
 * keys that listen to their own touch; both write to the board's text, where "|" is the cursor at
 * the end. Open() finds the board and clears the sound, haptics and gauge records, so counts start
 * at zero. Keys are looked up in the copy on screen, so a lookup must come after Open() and be
 * repeated when the style changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/sdk/MaxSimulator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/TouchableV2.h"
#include "game/toys/KeyBoard/KeyBoard.h"
#include "game/toys/KeyBoard/KeyBoardButton.h"
#include "game/toys/KeyBoard/KeyBoardButtonNew.h"
#include "game/toys/KeyBoard/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/InputHelpers.h"
#include "support/FrameCheck.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using testsupport::CompareRegion;
using testsupport::FrameCheck;
using testsupport::FrameRect;
using testsupport::World;

namespace {

constexpr const char* kToy = "KEYBOARD";
constexpr int kClassic = 0;  // keys bound in the scene
constexpr int kSlide = 1;    // keys that listen to their own touch

class KeyBoardTest : public testsupport::MainSceneTest {
protected:
    // The toy is registered before the home screen boots, because Open() enters it from its cell
    // there.
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register(kToy, "KeyBoard", &BuildKeyBoard);
        BootToHome();
        input = std::make_unique<testsupport::InputHelpers>(*engine);
    }
    void TearDown() override {
        // The input helper was built on the engine, so it goes before the base class tears down.
        input.reset();
        MainSceneTest::TearDown();
    }

    // Opens the toy from its cell; style unlocks are remembered for the visit's start.
    void Open() {
        remote()->configAds.isResetSkinModelNewDay = true;
        ASSERT_TRUE(OpenToyFromCell(kToy)) << "the keyboard never opened";
        // The home screen's fortune cookie may be up over the toy: the player closes it.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        // Looked up on every visit, since leaving destroys the board.
        board = KeyBoard::Instance();
        ASSERT_NE(board, nullptr);
        // Drops the sounds, pulses and ticks made on the way in, so tests can expect exact counts.
        ResetRecords();
    }
    void ResetRecords() {
        AudioMixer::Current()->ClearRecord();
        Haptics::Current()->Clear();
        if (auto* relax = CanvasProcessRelax::Instance()) relax->relaxCalls.clear();
    }
    // Shows a style through the picker as if it were unlocked.
    void Show(int style) {
        board->ShowKeyBoard(style);
        StepFrames(2);
    }

    // Searches only the keyboard on screen, not the hidden templates. Gives null when no keyboard
    // is shown or it has no key with this label.
    GameObject* Key(const std::string& label) const {
        GameObject* shown = board->itemSp.get();
        Transform* t = shown ? shown->transform()->Find("Key_" + label) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // A missing key fails the test but still yields a point, the origin, so the test goes on
    // without touching a null pointer.
    testsupport::At On(const std::string& label) const {
        GameObject* key = Key(label);
        EXPECT_NE(key, nullptr) << label;
        return World(key ? key->transform()->position() : Vector3{0, 0, 0});
    }
    // Ten frames are about 0.17 s, longer than the 0.1 s press travel, so the next Tap finds the
    // key at rest. Tests that want a press during the travel call input->Tap themselves.
    void Tap(const std::string& label, int finger = 0) {
        input->Tap(On(label), finger);
        StepFrames(10);  // let the travel end
    }
    // Matches the start of the clip name, so "key_press_" takes in every press clip and "key_" the
    // releases too.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& p : AudioMixer::Current()->played())
            if (p.clip.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    int Pulses() const { return Haptics::Current()->count(); }
    // Counting also checks the arguments of each gauge call, so a tick with other values fails the
    // test that counts it. Without a gauge it gives -1, which no expected count can equal.
    int Ticks() const {
        auto* relax = CanvasProcessRelax::Instance();
        if (!relax) return -1;
        int n = 0;
        for (const auto& c : relax->relaxCalls) {
            EXPECT_EQ(c.countRate, 1);
            EXPECT_TRUE(c.isReduced);
            EXPECT_FLOAT_EQ(c.timeSpeed, 0.2f);
            ++n;
        }
        return n;
    }
    // Style copies on screen (the templates stay hidden).
    int ShownKeyboards() {
        // Each keyboard has one "q" key, so the number of these keys is the number of keyboards.
        // Both key classes are searched because the styles use different ones.
        int n = 0;
        for (auto* g : scene().FindObjectsOfType<KeyBoardButton>()) n += g->lettera == "q";
        for (auto* g : scene().FindObjectsOfType<KeyBoardButtonNew>()) n += g->key == "q";
        return n;
    }
    std::string Text() const { return board->Text(); }
    int VideosShown() { return JournalCount("Max.ShowRewardedAd("); }
    // Errors other than the home screen's own (its carousel may have no cards here).
    int ToyErrors() const {
        int n = 0;
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Error && e.text.rfind("FeatureBannerControl", 0) != 0) ++n;
        return n;
    }

    std::unique_ptr<testsupport::InputHelpers> input;
    KeyBoard* board = nullptr;
};

// ---- through the shell ----

TEST_F(KeyBoardTest, TypingClicksPulsesAndTicksThenLeavesNothingBehind) {
    // Taken before the toy has ever been opened, so leaving must bring the scene back to exactly
    // this number.
    const int objectsAtHome = scene().ObjectCount();
    Open();
    EXPECT_EQ(home()->nameToySelect, kToy);
    EXPECT_EQ(Text(), "|");
    EXPECT_EQ(ShownKeyboards(), 1);
    // The copy on screen carries its template's name, which is how tests tell which style is
    // shown.
    EXPECT_EQ(board->itemSp->name, board->keyBoards[0]->name);

    // Return is a key like the others: it gives a click, a pulse and a tick, and adds a line break
    // before the cursor.
    for (const char* k : {"a", "b", "RET", "c"}) Tap(k);
    EXPECT_EQ(Text(), "ab\nc|");
    EXPECT_EQ(Pulses(), 4);
    EXPECT_EQ(Count("key_press_"), 4);
    EXPECT_EQ(Count("key_release_"), 4);
    EXPECT_EQ(Ticks(), 4);
    EXPECT_GT(CanvasProcessRelax::Instance()->slider->value(), 0);  // the gauge rose by the score

    // A held delete, then leave while it still repeats.
    input->Press(On("DEL"));
    // The repeat starts after 0.15 s, so it is already running when the toy is left.
    StepSeconds(0.2);
    ASSERT_TRUE(PressBack());
    StepFrames(5);
    EXPECT_TRUE(scene().FindObjectsOfType<KeyBoard>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<TouchableV2>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<ModelOfferControl>(true).empty());
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    // The finger lifts only after its key is gone, and this must cause no error.
    input->Release();
    StepFrames(2);

    // Reopened: a fresh text and style 0 again.
    Open();
    EXPECT_EQ(Text(), "|");
    EXPECT_EQ(board->indexKeyBoard, 0);
    EXPECT_EQ(ShownKeyboards(), 1);
    Tap("z");
    EXPECT_EQ(Text(), "z|");
    EXPECT_EQ(ToyErrors(), 0);
}

// ---- typing ----

struct TypingCase {
    const char* name;
    const char* start;
    // These are the names Scrivi takes, "return" and "delete", and not the labels RET and DEL on
    // the caps.
    std::vector<std::string> keys;
    const char* expected;
};

// Every case runs as a test of its own with a fresh visit, so no text carries over.
class KeyBoardTyping : public KeyBoardTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(KeyBoardTyping, KeysGiveTheText) {
    const TypingCase& c = GetParam();
    Open();
    board->debug = true;  // delete through Scrivi without a finger on the screen
    // Puts the start text in place directly, since some cases begin with a text that typing cannot
    // produce, such as one without a cursor.
    board->scritta->text = c.start;
    for (const auto& k : c.keys) board->Scrivi(k);
    EXPECT_EQ(Text(), c.expected);
}

// For the line break, "a\n|" becomes "a|" after the delete and "ab|" after the letter. Deleting
// past the start removes the letter once and then leaves the bare cursor. The last three cases
// start without a cursor, and each must end with one.
INSTANTIATE_TEST_SUITE_P(Cases, KeyBoardTyping,
                         ::testing::Values(TypingCase{"LettersAndReturn", "|", {"a", "b", "return", "c"}, "ab\nc|"},
                                           TypingCase{"DeleteOnOnlyTheCursor", "|", {"delete"}, "|"},
                                           TypingCase{"DeleteRemovesTheLastLetter", "ab|", {"delete"}, "a|"},
                                           TypingCase{"DeleteRemovesALineBreak", "a\n|", {"delete", "b"}, "ab|"},
                                           TypingCase{
                                               "DeletingPastTheStart", "a|", {"delete", "delete", "delete"}, "|"},
                                           TypingCase{"TypingOnAnEmptyText", "", {"x"}, "x|"},
                                           TypingCase{"ReturnOnAnEmptyText", "", {"return"}, "\n|"},
                                           TypingCase{"DeleteOnAnEmptyText", "", {"delete"}, "|"}),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(KeyBoardTest, ASecondPressDuringTheTravelClicksButTypesNothing) {
    Open();
    input->Tap(On("a"));
    input->Tap(On("a"));  // the 0.1 s press travel still runs
    StepFrames(10);
    EXPECT_EQ(Text(), "a|");
    // The sound and the pulse belong to every press, while the letter is typed only when the key
    // is not already travelling.
    EXPECT_EQ(Count("key_press_"), 2);
    EXPECT_EQ(Pulses(), 2);
    Tap("a");
    EXPECT_EQ(Text(), "aa|");
}

TEST_F(KeyBoardTest, KeysIgnoreInputWhileTheGameIsPaused) {
    Open();
    home()->isGamePause = true;
    Tap("a");
    EXPECT_EQ(Text(), "|");
    EXPECT_EQ(Pulses(), 0);
    EXPECT_EQ(Count("key_"), 0);
    EXPECT_EQ(Ticks(), 0);
    // Written straight into the field, because the keys refuse input during the pause.
    board->scritta->text = "ab|";
    // Without the pause, half a second would delete on the press and again at 0.15, 0.30 and 0.45
    // s.
    input->Hold(On("DEL"), 0.5);
    EXPECT_EQ(Text(), "ab|");  // no delete repeat under a popup either
    home()->isGamePause = false;
    Tap("a");
    EXPECT_EQ(Text(), "aba|");
}

// ---- delete repeat ----

class KeyBoardDelete : public KeyBoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(KeyBoardDelete, HeldDeleteRepeatsInRealTimeUntilItLifts) {
    Open();
    Show(GetParam());
    board->scritta->text = "abcdefghijkl|";
    Time::timeScale = 0;  // the repeat runs on real time
    input->Press(On("DEL"));
    EXPECT_EQ(Text(), "abcdefghijk|");  // the key's own deletion
    // Eight frames are about 0.133 s, one frame short of the first repeat.
    StepFrames(8);
    EXPECT_EQ(Text(), "abcdefghijk|");  // nothing before 0.15 s
    StepFrames(1);
    EXPECT_EQ(Text(), "abcdefghij|");  // 0.15 s: nine frames at 60 fps
    // Then one every 0.15 s, counted from the frame of the last one.
    StepFrames(45);
    // 45 frames hold five steps of nine, which take away j, i, h, g and f.
    EXPECT_EQ(Text(), "abcde|");
    input->Release();
    StepSeconds(1);
    // The time scale is static and would outlive this test, so it is put back. The checks above
    // are EXPECTs, which do not stop the test, so this line is reached even when one fails.
    Time::timeScale = 1;
    EXPECT_EQ(Text(), "abcde|");
    // Unchanged text alone could hide a repeat that still waits, so the board's coroutines are
    // counted as well.
    EXPECT_EQ(scene().CoroutineCount(board), 0);
}

INSTANTIATE_TEST_SUITE_P(BothKeyKinds, KeyBoardDelete, ::testing::Values(kClassic, kSlide));

TEST_F(KeyBoardTest, DeleteWithASecondFingerOnTheScreenDeletesNothing) {
    Open();
    board->scritta->text = "abc|";
    input->Press(World({0, 3, 0}), 1);  // a finger resting above the keys
    // With another finger already down, even the deletion on the press itself is refused. Half a
    // second would also have shown any repeat.
    input->Press(On("DEL"), 0);
    StepSeconds(0.5);
    EXPECT_EQ(Text(), "abc|");
    input->Release(0);
    input->Release(1);
}

TEST_F(KeyBoardTest, ASecondHeldDeleteDoesNotLeaveARepeatRunning) {
    Open();
    // Lets delete work with two fingers down, which is otherwise refused.
    board->debug = true;
    // A long text, so the repeat cannot run out of letters and look as if it had stopped.
    board->scritta->text = "abcdefghijklmnopqrstuvwxyz|";
    const auto del = On("DEL");
    input->Press(del, 0);
    input->Press(del.Offset(0.1f, 0), 1);  // a second finger on the same key
    StepSeconds(0.2);
    // Two fingers hold the key, but they must share one repeat. With two, releasing could stop one
    // and leave the other deleting.
    EXPECT_EQ(scene().CoroutineCount(board), 1);
    input->Release(1);
    input->Release(0);
    const std::string left = Text();
    StepSeconds(1);
    EXPECT_EQ(Text(), left);
    EXPECT_EQ(scene().CoroutineCount(board), 0);
}

// ---- keys that listen to their own touch ----

TEST_F(KeyBoardTest, SlideKeyFiresOncePerLandingAndOncePerLift) {
    Open();
    Show(kSlide);
    // Clears the records again, so nothing from the change of style is counted.
    ResetRecords();
    input->Press(On("a"));
    EXPECT_EQ(Text(), "a|");
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(Count("key_press_"), 1);
    EXPECT_TRUE(Key("a")->GetComponent<KeyBoardButtonNew>()->IsHeld());
    // The key stays down for ten frames, and the single release counted below shows that holding
    // does not fire it again.
    input->Frames(10);
    input->Release();
    StepFrames(10);
    EXPECT_EQ(Count("key_release_"), 1);
    EXPECT_EQ(Ticks(), 1);
    EXPECT_FALSE(Key("a")->GetComponent<KeyBoardButtonNew>()->IsHeld());
    // "s" was not touched and sits at rest in the same row, so equal heights mean that "a" has
    // come all the way back up.
    EXPECT_NEAR(Key("a")->transform()->localPosition.y, Key("s")->transform()->localPosition.y, 1e-4f);
}

TEST_F(KeyBoardTest, SlidingAcrossSlideKeysPressesEachKeyItEnters) {
    Open();
    Show(kSlide);
    ResetRecords();
    // One finger passes over four neighbours without lifting. Entering a key presses it and
    // leaving releases it, so every count below is four.
    input->Drag({On("q"), On("w"), On("e"), On("r")}, 0.5);
    StepFrames(10);
    EXPECT_EQ(Text(), "qwer|");
    EXPECT_EQ(Count("key_press_"), 4);
    EXPECT_EQ(Count("key_release_"), 4);
    EXPECT_EQ(Ticks(), 4);
    for (const char* k : {"q", "w", "e", "r"}) EXPECT_FALSE(Key(k)->GetComponent<KeyBoardButtonNew>()->IsHeld()) << k;
}

// Release is raised only for an event the scene bound: every event a key listens to
// at run time has a scene listener too.
TEST_F(KeyBoardTest, EveryEventTheKeysListenToIsBoundInTheScene) {
    Open();
    Show(kSlide);
    auto keys = scene().FindObjectsOfType<KeyBoardButtonNew>();
    // Without this, an empty list would let the loop pass without checking a single key.
    ASSERT_FALSE(keys.empty());
    for (auto* key : keys) {
        auto& ev = key->gameObject()->GetComponent<TouchableV2>()->eventiTocco;
        // Counts the events this key listens to. The exact total of four below makes a newly added
        // or dropped listener show up here.
        int listened = 0;
        for (const EventoToccoV2* e : {&ev.onPress, &ev.onEnter, &ev.onKeep, &ev.onExit, &ev.onRelease, &ev.onBeginDrag,
                                       &ev.onDrag, &ev.onTap, &ev.onLongPress, &ev.onSwipe, &ev.onDoubleTap})
            if (e->RuntimeListenerCount() > 0) {
                ++listened;
                EXPECT_TRUE(e->HasSceneListeners()) << key->key;
            }
        EXPECT_EQ(listened, 4) << key->key;
    }
}

// ---- styles ----

TEST_F(KeyBoardTest, ArrowsWalkTheUnlockedStylesShowingOneKeyboard) {
    // A style is unlocked when the toy's name followed by its index holds 1, as in KEYBOARD0. The
    // values must be there before Open().
    for (int i = 0; i < 3; ++i) PlayerPrefs::SetInt(std::string(kToy) + std::to_string(i), 1);
    Open();
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        // Left counts upwards and wraps: from 0 to 1, 2 and back to 0. Right goes the other way,
        // so from 0 it lands on 2.
        board->OnClickSelectKeyBoardLeft();
        StepFrames(2);
        shown.push_back(board->indexKeyBoard);
        EXPECT_EQ(ShownKeyboards(), 1);
        EXPECT_EQ(board->itemSp->name, board->keyBoards[board->indexKeyBoard]->name);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0}));
    board->OnClickSelectKeyBoardRight();
    StepFrames(2);
    EXPECT_EQ(board->indexKeyBoard, 2);
    EXPECT_EQ(ShownKeyboards(), 1);
    // The templates themselves are never switched on; only their copies appear.
    for (auto& t : board->keyBoards) EXPECT_FALSE(t->activeSelf());
}

TEST_F(KeyBoardTest, ALockedStyleNeedsItsVideoEvenFromTheArrows) {
    Open();
    // The journal covers everything since the boot, so only the difference counts.
    const int videos = VideosShown();
    board->OnClickSelectKeyBoardLeft();
    StepFrames(2);
    EXPECT_EQ(VideosShown(), videos + 1);
    // The old keyboard stays up while the video plays, so there is neither a gap nor a second one.
    EXPECT_EQ(ShownKeyboards(), 1);
    StepSeconds(5);  // the video plays to its reward
    // The event counts from one and the saved key from zero, so the same style is KEYBOARD_2 here
    // and KEYBOARD1 below.
    EXPECT_EQ(CountEvent("model_KEYBOARD", "KEYBOARD_2"), 1);
    EXPECT_EQ(board->itemSp->name, board->keyBoards[1]->name);
    EXPECT_EQ(ShownKeyboards(), 1);
    EXPECT_FALSE(board->iconRewards[1]->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("KEYBOARD1"), 1);
}

TEST_F(KeyBoardTest, StyleButtonSlidesThePanelInAndOut) {
    Open();
    ASSERT_NE(board->ScrollItem.get(), nullptr);
    // The closed panel is parked this far to the left; 0 is its open position.
    EXPECT_FLOAT_EQ(board->ScrollItem->anchoredPosition().x, -2630);
    board->OnClickShowItem();
    StepSeconds(0.35);
    EXPECT_TRUE(board->isOn);
    EXPECT_FLOAT_EQ(board->ScrollItem->anchoredPosition().x, 0);
    // The same button closes the panel again, with isOn telling which way to go.
    board->OnClickShowItem();
    StepSeconds(0.35);
    EXPECT_FALSE(board->isOn);
    EXPECT_FLOAT_EQ(board->ScrollItem->anchoredPosition().x, -2630);
}

// The offer counts play time only while the game is not paused.
TEST_F(KeyBoardTest, ItemOfferOpensAfterItsQuotaAndItsRewardShowsTheStyle) {
    Open();
    auto* offer = ModelOfferControl::Instance();
    ASSERT_NE(offer, nullptr);
    // Read from the offer's own data, so the test follows when the quota changes.
    const float quota = static_cast<float>(offer->modelOfferData.Quota_Model);
    StepSeconds(quota + 1);
    EXPECT_TRUE(offer->isQuota);
    EXPECT_TRUE(home()->isGamePause);
    // The open offer pauses the game, and a paused second must leave this counter where it is.
    const float counted = offer->countFQuota;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(offer->countFQuota, counted);  // paused: no more counting
    EXPECT_TRUE(offer->offerPanel->activeSelf());
    const int item = offer->idItemSelect;
    // Style 0 is the one the toy opens with, so only a later one makes sense as an offer.
    ASSERT_GE(item, 1);
    offer->btnWatch->onClick.Invoke();
    StepSeconds(5);
    // Taking the reward must also lift the pause that the offer set.
    EXPECT_FALSE(home()->isGamePause);
    EXPECT_EQ(board->itemSp->name, board->keyBoards[item]->name);
    EXPECT_FALSE(board->iconRewards[item]->activeSelf());
}


// ---- on the rendered screen ----

// Every style shows its key letters on the caps, and what the player types shows on the paper.
TEST_F(KeyBoardTest, TheFrameShowsTheKeyLettersAndTheTypedText) {
    for (int i = 0; i < 3; ++i) PlayerPrefs::SetInt(std::string(kToy) + std::to_string(i), 1);
    Open();
    FrameCheck frames;
    for (int style = 0; style < 3; ++style) {
        Show(style);
        const std::string name = board->keyBoards[style]->name;
        FrameBuffer with = frames.Render(name);
        for (const char* label : {"a", "DEL"}) {
            // Style 0 keeps its letter under the moving cap, the other styles directly under the
            // key.
            GameObject* letter = Key(label)->transform()->Find(style == kClassic ? "Cap/Label" : "Label")->gameObject();
            // Rendering with and without the letter makes the letter the only difference, so the
            // comparison shows whether it can be seen on its cap.
            letter->SetActive(false);
            FrameBuffer without = frames.Render(name + " without " + label);
            // Shown again at once, because the next label is compared with the same full picture.
            letter->SetActive(true);
            auto diff = CompareRegion(with, without, frames.AreaOfTree(Key(label)));
            EXPECT_GT(diff.changedShare, 0.02) << name << " " << label;
            EXPECT_GE(diff.maxContrast, 3) << name << " " << label;
        }
    }
    Show(kClassic);
    FrameBuffer before = frames.Render("before typing");
    Tap("h");
    Tap("i");
    ASSERT_EQ(Text(), "hi|");
    FrameBuffer typed = frames.Render("typed hi");
    // Looks only at the text field, so the keys that moved do not count as a change.
    auto diff = CompareRegion(before, typed, frames.AreaOf(board->scritta->gameObject()));
    EXPECT_GT(diff.changedShare, 0.002);
    EXPECT_GE(diff.maxContrast, 3);
}

// The two arrows point opposite ways (each the other's mirror, neither symmetric) and read.
TEST_F(KeyBoardTest, TheStyleArrowsPointLeftAndRight) {
    Open();
    FrameCheck frames;
    auto* canvas = board->scritta->canvas()->transform();
    GameObject* left = canvas->Find("ButtonLeft")->gameObject();
    GameObject* right = canvas->Find("ButtonRight")->gameObject();
    FrameBuffer f = frames.Render("arrows");
    FrameRect a = frames.AreaOfTree(left), b = frames.AreaOfTree(right);
    ASSERT_FALSE(a.empty());
    // The pixels are compared one to one, which works only when both arrows cover equally large
    // rectangles.
    ASSERT_EQ(a.x1 - a.x0, b.x1 - b.x0);
    ASSERT_EQ(a.y1 - a.y0, b.y1 - b.y0);
    const int w = a.x1 - a.x0, h = a.y1 - a.y0;
    double mirrored = 0, selfMirror = 0;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            // p is a pixel of the left arrow, q its mirror partner in the right arrow and m its
            // mirror partner within the left arrow. Column 0 is thus paired with the last column,
            // x1 - 1, in both cases.
            Color32 p = f.Pixel(a.x0 + x, a.y0 + row);
            Color32 q = f.Pixel(b.x1 - 1 - x, b.y0 + row);
            Color32 m = f.Pixel(a.x1 - 1 - x, a.y0 + row);
            mirrored += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            selfMirror += std::abs(p.r - m.r) + std::abs(p.g - m.g) + std::abs(p.b - m.b);
        }
    // Three colour channels per pixel, so this gives the mean difference per channel on a scale of
    // 0 to 255.
    mirrored /= 3.0 * w * h;
    selfMirror /= 3.0 * w * h;
    EXPECT_LT(mirrored, 8) << "the right arrow is not the left one mirrored";
    // A shape that looks the same when mirrored would score near zero and could not point to a
    // side.
    EXPECT_GT(selfMirror, 30) << "the left arrow does not point sideways";

    // Hidden for one picture, so the contrast is measured between the arrow and what lies behind
    // it.
    left->SetActive(false);
    FrameBuffer without = frames.Render("without the left arrow");
    left->SetActive(true);
    EXPECT_GE(CompareRegion(f, without, a).maxContrast, 3);
}

// The open style panel covers no key, so a tap on an item chooses the style and types nothing.
TEST_F(KeyBoardTest, TheOpenStylePanelCoversNoKey) {
    Open();
    FrameCheck frames;
    auto* canvas = board->scritta->canvas()->transform();
    auto* style = canvas->Find("ButtonStyle");
    Vector2 px = RectTransformUtility::WorldToScreenPoint(nullptr, style->position());
    // Opens the panel by a real tap on its button, which also shows that the button can be
    // reached.
    input->Tap(testsupport::Pixels(px.x, px.y));
    // A little longer than the slide, so the panel is measured in its final place.
    StepSeconds(0.4);
    ASSERT_TRUE(board->isOn);
    frames.Render("panel open");
    FrameRect panel = frames.AreaOfTree(board->ScrollItem->gameObject());
    ASSERT_FALSE(panel.empty());
    // Checks every touchable key of the keyboard on screen against the panel's rectangle.
    for (auto* key : board->itemSp->GetComponentsInChildren<TouchableV2>())
        EXPECT_FALSE(testsupport::Overlap(panel, frames.AreaOfTree(key->gameObject()))) << key->gameObject()->name;

    // Clears the records, so a key click counted below can only come from the taps on the items.
    ResetRecords();
    for (int i = 0; i < 3; ++i) {
        auto* item = board->ScrollItem->transform()->Find("Item" + std::to_string(i));
        Vector2 at = RectTransformUtility::WorldToScreenPoint(nullptr, item->position());
        input->Tap(testsupport::Pixels(at.x, at.y));
        StepFrames(10);
    }
    EXPECT_EQ(Text(), "|");
    EXPECT_EQ(Count("key_press_"), 0);
}

// The relax gauge lies clear of the shell's back button.
TEST_F(KeyBoardTest, TheRelaxGaugeIsClearOfTheBackButton) {
    Open();
    FrameCheck frames;
    // The picture itself is not kept; the two rectangles are read after it.
    frames.Render("gauge");
    auto* back = controller()->opzioni->GetComponentInChildren<Button>();
    FrameRect gauge = frames.AreaOfTree(CanvasProcessRelax::Instance()->gameObject());
    ASSERT_FALSE(gauge.empty());
    EXPECT_FALSE(testsupport::Overlap(gauge, frames.AreaOfTree(back->gameObject())));
}

}  // namespace
