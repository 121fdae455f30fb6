/*
 * Builds the tic-tac-toe screen and wires it to one TrisController on the root. The controller
 * holds no layout: it finds marks, lines, colours and sounds by index, so the order in which they
 * are stored here must match its own. A click runs from a hotspot button to CliccaHotspot with the
 * cell number; results come back as pictures switched on and counts written into the three texts.
 */
#include "game/toys/Caro/Scene.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/shell/InterfaceFeedback.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/Caro/NonDrawingImage.h"
#include "game/toys/Caro/TrisController.h"

using namespace engine;

namespace game {

namespace {

constexpr float kCell = 300;  // cell size in canvas units
// Leaves 20 units between cells, room for the 16-unit grid bars.
constexpr float kStep = 320;  // cell centre to cell centre

// Both anchors fall on one point, so size is the box's full size and pos its offset from that
// point of the parent.
RectTransform* Box(const std::string& name, Component* parent, Vector2 pos, Vector2 size,
                   Vector2 anchor = {0.5f, 0.5f}) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

Image* Picture(RectTransform* rt, const std::string& sprite) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = ArtCatalogue::Get(sprite);
    // Pictures take no pointers, so marks and lines can't catch clicks meant for the hotspots.
    image->raycastTarget = false;
    return image;
}

// Hangs from the top centre of its parent, so a negative y goes down the screen.
UIText* Label(const std::string& name, Component* parent, const std::string& text, Vector2 pos, int fontSize) {
    return ui::AddLabel(Box(name, parent, pos, {300, 90}, {0.5f, 1}), text, fontSize);
}

// Cell k sits at row k / 3, column k % 3, the top row first.
Vector2 CellPos(int k) {
    // Canvas y grows upward, hence 1 minus the row: cell 0 lands at (-320, 320), cell 5 at (320,
    // 0).
    return {(k % 3 - 1) * kStep, (1 - k / 3) * kStep};
}

}  // namespace

GameObject* BuildCaro() {
    BuildScope build;
    auto* root = GameObject::Create("Caro");
    auto* tris = root->AddComponent<TrisController>();

    // Canvas: under the shell's overlay, so the back button stays on top
    Canvas* canvas = Canvas::Create("CaroCanvas", RenderMode::ScreenSpaceOverlay, root->transform());
    canvas->sortingOrder = 5;
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Scales by width alone, so the 960-unit board fits the 1080-unit width whatever the screen's
    // height.
    scaler->matchWidthOrHeight = 0;
    RectTransform* screen = canvas->rectTransform();

    // Background
    auto* background = RectTransform::Create("Background", screen);
    background->Stretch();
    Picture(background, "rect_cream");
    // A dark band under the shell's white back button and the white counts, so both read
    auto* header = RectTransform::Create("Header", screen);
    // Stretched along the top edge with a width delta of 0, the band is as wide as the canvas and
    // 450 high; the captions at -260 and counts at -350 fall inside it.
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1});
    header->SetSizeDelta({0, 450});
    header->SetAnchoredPosition({0, 0});
    Picture(header, "rect_navy");

    // Board with its grid
    RectTransform* board = Box("Board", screen, {0, -120}, {3 * kStep, 3 * kStep});
    for (int i = 0; i < 2; ++i) {
        // Gives -160 and 160, midway between neighbouring cell centres.
        const float at = (i - 0.5f) * kStep;
        Picture(Box("GridV" + std::to_string(i), board, {at, 0}, {16, 3 * kStep}), "rect_navy");
        Picture(Box("GridH" + std::to_string(i), board, {0, at}, {3 * kStep, 16}), "rect_navy");
    }

    // Marks: an X and an O per cell, hidden until placed
    for (int k = 0; k < 9; ++k) {
        Image* x =
            Picture(Box("X" + std::to_string(k), board, CellPos(k), {kCell * 0.8f, kCell * 0.8f}), "diamond_red");
        Image* o = Picture(Box("O" + std::to_string(k), board, CellPos(k), {kCell * 0.8f, kCell * 0.8f}), "ring_blue");
        x->gameObject()->SetActive(false);
        o->gameObject()->SetActive(false);
        // One push per cell keeps xObj[k] and oObj[k] on cell k, as Compari expects.
        tris->xObj.emplace_back(x);
        tris->oObj.emplace_back(o);
    }

    // Winning lines, in the controller's line order
    const float across = 3 * kStep;
    // 1296 units, a little short of the board's own diagonal of about 1358.
    const float diagonal = across * 1.35f;
    struct Linea {
        Vector2 pos;
        float length;
        float angle;
    };
    // Entry i must cover the cells of kLinee[i], since ControllaSeVinto uses one index for both. A
    // bar lies flat before it is turned, so 90 makes a column; entry 6 joins cells 0, 4 and 8,
    // falling from left to right, hence -45.
    const Linea linee[8] = {
        {{0, kStep}, across, 0}, {{0, 0}, across, 0},      {{0, -kStep}, across, 0}, {{-kStep, 0}, across, 90},
        {{0, 0}, across, 90},    {{kStep, 0}, across, 90}, {{0, 0}, diagonal, -45},  {{0, 0}, diagonal, 45},
    };
    for (int i = 0; i < 8; ++i) {
        RectTransform* rt = Box("Line" + std::to_string(i), board, linee[i].pos, {linee[i].length, 30});
        rt->transform()->SetLocalEulerAngles({0, 0, linee[i].angle});
        Image* line = Picture(rt, "rect_white");
        line->gameObject()->SetActive(false);
        tris->lineeVittoria.emplace_back(line);
    }
    // Indexed by mark value: kX (1) is red, kO (2) is blue, and white fills the kEmpty slot.
    tris->colori = {Color::White(), {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}};

    // Hotspots: invisible click targets above the marks
    for (int k = 0; k < 9; ++k) {
        RectTransform* rt = Box("Hotspot" + std::to_string(k), board, CellPos(k), {kCell, kCell});
        rt->gameObject()->AddComponent<NonDrawingImage>();
        auto* button = rt->gameObject()->AddComponent<Button>();
        button->transition = Selectable::Transition::None;
        // k is captured by value, so each button keeps its own cell number after the loop.
        button->onClick.AddSceneListener([target = Ref<TrisController>(tris), k] {
            if (target) target->CliccaHotspot(k);
        });
    }

    // Score texts: wins, draws, losses of this visit
    const char* captions[3] = {"WIN", "DRAW", "LOSE"};
    UIText* counts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 340.f;
        Label(std::string("Caption") + captions[i], screen, captions[i], {x, -260}, 48);
        counts[i] = Label(std::string("Text") + captions[i], screen, "0", {x, -350}, 72);
    }
    tris->textW = counts[0];
    tris->textD = counts[1];
    tris->textL = counts[2];

    // Sounds
    tris->suoni = {AudioClip::Create("caro_win", 1.5f, 660), AudioClip::Create("caro_draw", 1, 440),
                   AudioClip::Create("caro_lose", 1.2f, 220), AudioClip::Create("caro_mark", 0.25f, 880)};
    // Button feedback and canvas fitting
    AddInterfaceFeedback(root);

    return root;
}

}  // namespace game
