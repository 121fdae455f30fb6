// Tic-tac-toe, opened through the shell: taps on the cells, the blocking opponent,
// wins, draws and losses with their sounds, pulses and counts, who opens the next
// game, and a visit that leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/shell/Controller.h"
#include "game/toys/Caro/NonDrawingImage.h"
#include "game/toys/Caro/Scene.h"
#include "game/toys/Caro/TrisController.h"
#include "game/toys/ToyRegistry.h"
#include "support/InputHelpers.h"
#include "support/FrameCheck.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;
using namespace testsupport;

namespace {

constexpr int _ = TrisController::kEmpty;
constexpr int X = TrisController::kX;
constexpr int O = TrisController::kO;
using Board = std::array<int, 9>;

class CaroTest : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Register("CARO", "Caro", &BuildCaro);
        BootToHome();
        input = std::make_unique<InputHelpers>(*engine);
        Open();
        errorsBefore = ErrorCount();
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell("CARO")) << "the toy never opened";
        tris = FindObjectOfType<TrisController>();
        ASSERT_NE(tris, nullptr);
        // The home screen's fortune cookie may be up over the toy: the player closes it.
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(1);
        AudioMixer::Current()->ClearRecord();
        pulsesBefore = Haptics::Current()->count();
    }

    // A real finger on cell k's hotspot.
    void TapCell(int k) {
        Transform* hotspot = tris->transform()->Find("CaroCanvas/Board/Hotspot" + std::to_string(k));
        ASSERT_NE(hotspot, nullptr);
        Vector2 px = RectTransformUtility::WorldToScreenPoint(nullptr, hotspot->position());
        input->Tap(Pixels(px.x, px.y));
    }

    // Steps until the player may tap again (both fades done), or a time-out.
    bool UntilPlayersTurn(double maxSeconds = 5) {
        return StepUntil([this] { return tris->tuoTurno && !tris->cantTouch; }, maxSeconds);
    }

    int Pulses() const { return Haptics::Current()->count() - pulsesBefore; }
    static int Played(const std::string& clip) { return AudioMixer::Current()->PlayCount(clip); }
    static std::string SourceOf(const std::string& clip) {
        for (const auto& r : AudioMixer::Current()->played())
            if (r.clip == clip) return r.source;
        return "";
    }
    static int Count(const Board& b, int who) { return static_cast<int>(std::count(b.begin(), b.end(), who)); }
    bool Shown(const std::vector<Ref<Image>>& list, int k) const { return list[k]->gameObject()->activeSelf(); }
    int ShownLines() const {
        int n = 0;
        for (int i = 0; i < 8; ++i) n += Shown(tris->lineeVittoria, i);
        return n;
    }

    std::unique_ptr<InputHelpers> input;
    TrisController* tris = nullptr;
    int pulsesBefore = 0;
    int errorsBefore = 0;
};

// The scene: every cell is an invisible hotspot over its own X and O mark.
TEST_F(CaroTest, TheToyObjectHasNineHotspotsAndEveryPicture) {
    EXPECT_EQ(tris->gameObject()->GetComponentsInChildren<NonDrawingImage>(true).size(), 9u);
    ASSERT_EQ(tris->xObj.size(), 9u);
    ASSERT_EQ(tris->oObj.size(), 9u);
    ASSERT_EQ(tris->lineeVittoria.size(), 8u);
    ASSERT_EQ(tris->suoni.size(), 4u);
    ASSERT_GE(tris->colori.size(), 3u);
    for (int k = 0; k < 9; ++k) EXPECT_FALSE(Shown(tris->xObj, k) || Shown(tris->oObj, k)) << k;
    EXPECT_EQ(ShownLines(), 0);
    EXPECT_EQ(tris->textW->text, "0");
    EXPECT_EQ(tris->textD->text, "0");
    EXPECT_EQ(tris->textL->text, "0");
}

// A tap places X with a pulse and the mark sound; O answers once X has faded in.
TEST_F(CaroTest, ATapPlacesXAndTheOpponentAnswersAfterTheFade) {
    TapCell(0);
    EXPECT_EQ(tris->matrice[0], X);
    EXPECT_TRUE(Shown(tris->xObj, 0));
    EXPECT_LT(tris->xObj[0]->color.a, 0.5f);  // fading in
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(Played("caro_mark"), 1);
    EXPECT_EQ(SourceOf("caro_mark"), "Channel0");
    EXPECT_TRUE(tris->cantTouch);

    StepSeconds(0.4);
    EXPECT_EQ(Count(tris->matrice, O), 0) << "O waits for X's fade";
    ASSERT_TRUE(UntilPlayersTurn());
    EXPECT_FLOAT_EQ(tris->xObj[0]->color.a, 1);
    EXPECT_EQ(Count(tris->matrice, O), 1);
    EXPECT_EQ(tris->matrice[tris->doveMetteNemico], O);
    EXPECT_TRUE(Shown(tris->oObj, tris->doveMetteNemico));
    EXPECT_FLOAT_EQ(tris->oObj[tris->doveMetteNemico]->color.a, 1);
    EXPECT_EQ(Played("caro_mark"), 2);
    EXPECT_EQ(Pulses(), 1) << "the opponent's move gives no pulse";
}

TEST_F(CaroTest, TapsOnAnOccupiedCellOrDuringAFadeDoNothing) {
    TapCell(4);
    TapCell(0);  // X still fading
    EXPECT_EQ(tris->matrice[0], _);
    StepSeconds(0.5);
    // O fading now (rule-free board: a random cell)
    ASSERT_EQ(Count(tris->matrice, O), 1);
    const int o = tris->doveMetteNemico;
    const int other = o == 0 ? 1 : 0;
    TapCell(other);
    EXPECT_EQ(tris->matrice[other], _);
    ASSERT_TRUE(UntilPlayersTurn());
    const Board before = tris->matrice;
    TapCell(4);
    TapCell(o);
    EXPECT_EQ(tris->matrice, before);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_EQ(Played("caro_mark"), 2);
}

// The blocking rules: two adjacent X of a line with the third cell empty.
TEST_F(CaroTest, TheOpponentBlocksByTheFirstRuleThatApplies) {
    struct Case {
        std::vector<int> xs;
        int expected;
    };
    // X marks -> O's cell: the 16 rules in order, then boards where an earlier rule wins.
    // clang-format off
    const std::vector<Case> cases = {
        {{0, 1}, 2}, {{3, 4}, 5}, {{6, 7}, 8}, {{2, 1}, 0}, {{5, 4}, 3}, {{8, 7}, 6}, {{0, 3}, 6}, {{1, 4}, 7},
        {{2, 5}, 8}, {{3, 6}, 0}, {{7, 4}, 1}, {{5, 8}, 2}, {{0, 4}, 8}, {{8, 4}, 0}, {{2, 4}, 6}, {{6, 4}, 2},
        {{0, 1, 3}, 2}, {{0, 1, 4}, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        tris->matrice.fill(_);
        for (int x : c.xs) tris->matrice[x] = X;
        EXPECT_EQ(tris->SceltaAvversario(), c.expected) << "X at " << c.xs[0] << "," << c.xs[1];
    }
    // A blocked threat is no threat: X at 0, 1 with O at 2 and X at 3 blocks 6 (rule 7).
    tris->matrice = {X, X, O, X, _, _, _, _, _};
    EXPECT_EQ(tris->SceltaAvversario(), 6);
}

TEST_F(CaroTest, AGapIsNotBlockedTheOpponentPlaysAnyEmptyCell) {
    bool notTheGap = false;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        tris->matrice = {X, _, X, _, _, _, _, _, _};
        const int cell = tris->SceltaAvversario();
        EXPECT_EQ(tris->matrice[cell], _) << "seed " << seed;
        notTheGap |= cell != 1;
    }
    EXPECT_TRUE(notTheGap);
}

// The ninth mark that completes a line is a win, shown in X's colour; the board
// clears 0.8 s later and the player opens.
TEST_F(CaroTest, ANinthCellLineIsAWinNotADraw) {
    tris->matrice = {X, O, X, O, X, O, O, X, _};  // X at 8 completes 0-4-8
    TapCell(8);
    EXPECT_EQ(tris->pointW, 1);
    EXPECT_EQ(tris->pointD, 0);
    EXPECT_TRUE(tris->vinto);
    EXPECT_TRUE(tris->cantTouch);
    EXPECT_TRUE(Shown(tris->lineeVittoria, 6));
    EXPECT_EQ(ShownLines(), 1);
    EXPECT_EQ(Pulses(), 2) << "the move and the win";
    EXPECT_EQ(Played("caro_win"), 1);
    EXPECT_EQ(SourceOf("caro_win"), "Sfx") << "the win plays on the effect source";
    EXPECT_EQ(Played("caro_draw"), 0);
    StepFrames(1);
    EXPECT_EQ(tris->textW->text, "1");

    StepSeconds(0.7);
    EXPECT_TRUE(Shown(tris->lineeVittoria, 6));
    ASSERT_TRUE(UntilPlayersTurn(1));
    const Color c = tris->lineeVittoria[6]->color;
    EXPECT_EQ(Count(tris->matrice, _), 9);
    EXPECT_EQ(ShownLines(), 0);
    EXPECT_FALSE(tris->vinto);
    EXPECT_FLOAT_EQ(c.r, tris->colori[X].r);
    EXPECT_FLOAT_EQ(c.b, tris->colori[X].b);
    StepSeconds(1);
    EXPECT_EQ(Count(tris->matrice, O), 0) << "after a win the player opens";
    TapCell(4);
    EXPECT_EQ(tris->matrice[4], X);
}

TEST_F(CaroTest, TwoLinesByOneMarkShowTheLaterLine) {
    tris->matrice = {_, X, X, X, O, O, X, O, O};  // X at 0 completes lines 0 and 3
    TapCell(0);
    EXPECT_EQ(tris->pointW, 1);
    EXPECT_FALSE(Shown(tris->lineeVittoria, 0));
    EXPECT_TRUE(Shown(tris->lineeVittoria, 3));
}

// A loss: the blocking move completes O's line; sound on channel 1, O's colour, no pulse.
TEST_F(CaroTest, ALossCountsAndThePlayerOpensTheNextGame) {
    tris->matrice = {_, _, O, _, _, O, X, _, _};
    TapCell(7);  // X at 6, 7: O blocks at 8 and completes the right column
    ASSERT_TRUE(StepUntil([this] { return tris->vinto; }, 2));
    EXPECT_EQ(tris->matrice[8], O);
    EXPECT_EQ(tris->pointL, 1);
    EXPECT_EQ(tris->pointW, 0);
    EXPECT_TRUE(Shown(tris->lineeVittoria, 5));
    EXPECT_EQ(ShownLines(), 1);
    EXPECT_EQ(Played("caro_lose"), 1);
    EXPECT_EQ(SourceOf("caro_lose"), "Channel1");
    EXPECT_EQ(Pulses(), 1) << "only the player's move";
    StepFrames(1);
    EXPECT_EQ(tris->textL->text, "1");
    TapCell(0);  // taps stay closed while the line shows
    EXPECT_EQ(tris->matrice[0], _);

    ASSERT_TRUE(UntilPlayersTurn(1));
    EXPECT_FLOAT_EQ(tris->lineeVittoria[5]->color.b, tris->colori[O].b);
    EXPECT_EQ(Count(tris->matrice, _), 9);
    StepSeconds(1);
    EXPECT_EQ(Count(tris->matrice, O), 0) << "after a loss the player opens";
}

// X's ninth mark draws: the board clears at once and the opponent opens. The old
// mark's fade, ending in the new game, hands no extra move: one O, then the player.
TEST_F(CaroTest, AfterADrawOnXTheOpponentOpensOnceAndAFastTapIsIgnored) {
    tris->matrice = {X, O, X, X, O, O, O, X, _};
    TapCell(8);
    EXPECT_EQ(tris->pointD, 1);
    EXPECT_EQ(tris->pointW + tris->pointL, 0);
    EXPECT_EQ(Played("caro_draw"), 1);
    EXPECT_EQ(SourceOf("caro_draw"), "Channel1");
    EXPECT_EQ(ShownLines(), 0);
    for (int k = 0; k < 9; ++k) EXPECT_FALSE(Shown(tris->xObj, k)) << k;

    TapCell(4);  // within the old fade
    EXPECT_EQ(Count(tris->matrice, X), 0);
    EXPECT_EQ(Count(tris->matrice, O), 1) << "the opponent opened";
    ASSERT_TRUE(UntilPlayersTurn());
    StepSeconds(1);
    EXPECT_EQ(Count(tris->matrice, O), 1);
    EXPECT_TRUE(tris->tuoTurno);

    const int free = tris->matrice[4] == _ ? 4 : 0;
    TapCell(free);
    ASSERT_TRUE(UntilPlayersTurn());
    StepSeconds(1);
    EXPECT_EQ(Count(tris->matrice, X), 1);
    EXPECT_EQ(Count(tris->matrice, O), 2) << "one answer per move";
    StepFrames(1);
    EXPECT_EQ(tris->textD->text, "1");
}

// O's ninth mark draws: the player opens, and the old O fade ending mid-move
// doesn't reopen the taps for a second X.
TEST_F(CaroTest, AfterADrawOnOThePlayerOpensAndGetsOneMove) {
    tris->matrice = {X, O, X, X, O, O, O, X, _};
    tris->tuoTurno = false;  // X's fade has just handed over
    tris->cantTouch = true;
    StepFrames(1);
    EXPECT_EQ(tris->pointD, 1);
    EXPECT_EQ(Count(tris->matrice, _), 9);
    EXPECT_TRUE(tris->tuoTurno);
    EXPECT_FALSE(tris->cantTouch);

    TapCell(4);
    EXPECT_EQ(tris->matrice[4], X);
    // The cleared game's O fade ends meanwhile: the taps must stay closed until O answers.
    int openFrames = 0;
    ASSERT_TRUE(StepUntil(
        [this, &openFrames] {
            openFrames += !tris->cantTouch && Count(tris->matrice, O) == 0;
            return Count(tris->matrice, O) > 0;
        },
        2));
    EXPECT_EQ(openFrames, 0);
    TapCell(0);  // O fading in
    EXPECT_EQ(tris->matrice[0], _);
    ASSERT_TRUE(UntilPlayersTurn());
    StepSeconds(1);
    EXPECT_EQ(Count(tris->matrice, X), 1);
    EXPECT_EQ(Count(tris->matrice, O), 1);
}

// A few whole games by taps: the counts add up to the games ended and show on screen.
TEST_F(CaroTest, WholeGamesByTapsKeepTheCounts) {
    int ended = 0;
    for (int move = 0; move < 60 && ended < 3; ++move) {
        ASSERT_TRUE(UntilPlayersTurn()) << "stuck at move " << move;
        const int before = tris->pointW + tris->pointD + tris->pointL;
        // Win when one X completes a line, else the first free cell of a gap-friendly order.
        int cell = -1;
        for (const auto& l : TrisController::kLinee)
            for (int i = 0; i < 3 && cell < 0; ++i) {
                const int a = l[(i + 1) % 3], b = l[(i + 2) % 3];
                if (tris->matrice[l[i]] == _ && tris->matrice[a] == X && tris->matrice[b] == X) cell = l[i];
            }
        for (int k : {0, 8, 2, 6, 4, 1, 3, 5, 7})
            if (cell < 0 && tris->matrice[k] == _) cell = k;
        ASSERT_GE(cell, 0);
        TapCell(cell);
        EXPECT_TRUE(tris->matrice[cell] == X || Count(tris->matrice, _) == 9) << "the tap placed X or ended a game";
        StepSeconds(1.2);
        if (tris->pointW + tris->pointD + tris->pointL > before) ++ended;
    }
    EXPECT_EQ(ended, 3);
    EXPECT_GE(tris->pointW, 1) << "the opponent never blocks a gap";
    ASSERT_TRUE(UntilPlayersTurn());
    EXPECT_EQ(tris->textW->text, std::to_string(tris->pointW));
    EXPECT_EQ(tris->textD->text, std::to_string(tris->pointD));
    EXPECT_EQ(tris->textL->text, std::to_string(tris->pointL));
    EXPECT_EQ(Played("caro_win"), tris->pointW);
}

// Back home mid-fade: the toy, its canvas and its tweens go; the next visit counts from 0.
TEST_F(CaroTest, LeavingAndReopeningLeavesNothingBehind) {
    tris->matrice = {X, O, X, O, X, O, O, X, _};
    TapCell(8);  // a win: the line and the mark are fading
    ASSERT_EQ(tris->pointW, 1);
    Ref<TrisController> old(tris);
    ASSERT_TRUE(PressBack());
    StepSeconds(2);
    EXPECT_FALSE(old);
    EXPECT_TRUE(FindObjectsOfType<TrisController>().empty());
    EXPECT_TRUE(FindObjectsOfType<NonDrawingImage>(true).empty());
    for (GameObject* o : scene().RootObjects()) EXPECT_NE(o->name, "Caro");
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    EXPECT_EQ(tris->pointW, 0);
    EXPECT_EQ(tris->textW->text, "0");
    EXPECT_EQ(Count(tris->matrice, _), 9);
    EXPECT_EQ(ShownLines(), 0);
    TapCell(4);
    EXPECT_EQ(tris->matrice[4], X);
    ASSERT_TRUE(UntilPlayersTurn());
    ASSERT_TRUE(PressBack());
    StepSeconds(2);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
    EXPECT_EQ(ErrorCount(), errorsBefore);
}


// On the rendered screen: the marks and the winning line show over the board (the
// hotspots above them draw nothing).
TEST_F(CaroTest, TheFrameShowsTheMarksAndTheWinningLine) {
    FrameCheck frames;
    FrameBuffer empty = frames.Render("empty board");
    TapCell(4);
    ASSERT_TRUE(UntilPlayersTurn());
    const int o = tris->doveMetteNemico;
    FrameBuffer marks = frames.Render("X and O");
    for (Image* mark : {tris->xObj[4].get(), tris->oObj[o].get()}) {
        FrameRect area = frames.AreaOf(mark->gameObject());
        EXPECT_GT(CompareRegion(empty, marks, area).changedShare, 0.3) << mark->gameObject()->name;
    }
    // The empty cells still look empty.
    const int emptyCell = o == 0 ? 2 : 0;
    EXPECT_EQ(CompareRegion(empty, marks, frames.AreaOf(tris->xObj[emptyCell]->gameObject())).changedShare, 0);

    tris->Ripeti();
    tris->matrice = {X, X, _, O, O, _, _, _, _};
    TapCell(2);
    ASSERT_TRUE(tris->vinto);
    StepSeconds(0.6);
    FrameBuffer line = frames.Render("winning line");
    FrameRect area = frames.AreaOf(tris->lineeVittoria[0]->gameObject());
    EXPECT_GT(CompareRegion(empty, line, area).changedShare, 0.6);
    // In X's colour.
    const Color32 red(tris->colori[X]);
    EXPECT_GT(ShareNear(line, Grow(area, -2), red, 60), 0.4);
}

// The counts, their captions and the shell's back button read against the toy's background.
TEST_F(CaroTest, TheCountsAndTheBackButtonRead) {
    FrameCheck frames;
    auto* back = controller()->opzioni->GetComponentInChildren<Button>();
    ASSERT_NE(back, nullptr);
    std::vector<GameObject*> shown = {back->gameObject(), tris->textW->gameObject(), tris->textD->gameObject(),
                                      tris->textL->gameObject()};
    for (const char* caption : {"CaptionWIN", "CaptionDRAW", "CaptionLOSE"})
        shown.push_back(tris->transform()->Find(std::string("CaroCanvas/") + caption)->gameObject());
    FrameBuffer with = frames.Render("with");
    for (GameObject* go : shown) {
        go->SetActive(false);
        StepFrames(1);
        FrameBuffer without = frames.Render("without " + go->name);
        go->SetActive(true);
        EXPECT_GE(CompareRegion(with, without, frames.AreaOf(go)).maxContrast, 3) << go->name;
    }
}

}  // namespace
