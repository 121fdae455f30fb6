/*
 * Builds the keyboard toy in code and returns its root. The controller comes first, because the
 * keys and buttons made later bind to it; then one keyboard per row of kStyles, and last the
 * canvas with the typed text, style controls, relax gauge and item offer. Layout gives the same
 * key positions to all styles, and a row's flag picks ClassicKey or SlideKey. A style's index in
 * kStyles is its id throughout, and callbacks hold Refs that they test before use.
 */
#include "game/toys/KeyBoard/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"
#include "game/shell/HovantaController.h"
#include "game/shell/InterfaceFeedback.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/TouchableV2.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/KeyBoard/KeyBoard.h"
#include "game/toys/KeyBoard/KeyBoardButton.h"
#include "game/toys/KeyBoard/KeyBoardButtonNew.h"

namespace game {

using namespace engine;

namespace {

constexpr int kKeyLayer = 0;
constexpr float kKeyWidth = 0.5f;
constexpr float kKeyHeight = 0.6f;
// Steps are centre to centre: 0.54 leaves a 0.04 gap between 0.5 wide keys, and the 0.68 row step
// leaves 0.08 between 0.6 high ones.
constexpr float kKeyStep = 0.54f;
constexpr float kRowStep = 0.68f;
constexpr float kTopRowY = -0.6f;
constexpr float kPressDepth = 0.08f;

// One style: its colours, and which kind of key it is made of.
struct StyleRow {
    const char* name;
    const char* plate;
    const char* cap;
    bool slideKeys;  // KeyBoardButtonNew
};
// The order matters: the templates, lock icons, offer icons and item buttons are all filled in
// this order and must agree on the index. Index 0 is the one built unlocked.
const StyleRow kStyles[] = {
    {"KeyBoardClassic", "panel_gray", "rounded_white", false},
    {"KeyBoardNeon", "panel_black", "rounded_green", true},
    {"KeyBoardCandy", "panel_pink", "rounded_yellow", true},
};

struct KeySlot {
    std::string key;
    float x, y, width;
};

// Three rows of letters with delete, then space and return.
std::vector<KeySlot> Layout() {
    std::vector<KeySlot> slots;
    const std::vector<std::string> rows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<std::string> keys;
        for (char c : rows[r]) keys.emplace_back(1, c);
        // Delete joins the row before the centring below, so the third row is laid out as eight
        // keys, not seven.
        if (r == 2) keys.emplace_back("delete");
        const float y = kTopRowY - kRowStep * static_cast<float>(r);
        // Centres the row on x 0. Ten keys give -0.54 * 9 / 2 = -2.43, so their centres run from
        // -2.43 to 2.43 and their outer edges reach 2.68, inside the plate's half width of 2.8.
        const float left = -kKeyStep * static_cast<float>(keys.size() - 1) / 2;
        for (size_t i = 0; i < keys.size(); ++i)
            slots.push_back({keys[i], left + kKeyStep * static_cast<float>(i), y, kKeyWidth});
    }
    // The fourth row, at -0.6 - 0.68 * 3 = -2.64.
    const float bottom = kTopRowY - kRowStep * 3;
    // Five steps less one gap make space 2.66 wide, from -1.93 to 0.73. Return is 1.04 wide, from
    // 1.23 to 2.27, so the two do not overlap.
    slots.push_back({" ", -0.6f, bottom, kKeyStep * 5 - 0.04f});
    slots.push_back({"return", 1.75f, bottom, kKeyStep * 2 - 0.04f});
    return slots;
}

// Gives both the text on the cap and the object's name, so the delete key is Key_DEL. The key
// string itself stays "delete", which is what the keyboard receives.
std::string Label(const std::string& key) {
    if (key == "delete") return "DEL";
    if (key == "return") return "RET";
    if (key == " ") return "SPACE";
    return key;
}

struct KeySounds {
    std::vector<std::shared_ptr<AudioClip>> press, release;
};

// Three variants for each direction, for a random draw per stroke: the last argument runs 960,
// 1020, 1080 for press and 760, 820, 880 for release. Each key copies the vectors, but the clips
// are shared through their pointers.
KeySounds Clicks() {
    KeySounds s;
    for (int i = 1; i <= 3; ++i) {
        s.press.push_back(AudioClip::Create("key_press_" + std::to_string(i), 0.08f, 900.f + 60 * i));
        s.release.push_back(AudioClip::Create("key_release_" + std::to_string(i), 0.06f, 700.f + 60 * i));
    }
    return s;
}

// The order decides the stacking: plates use 0, caps 2 and letters 3.
SpriteRenderer* AddSprite(GameObject* go, const std::string& art, int order) {
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = ArtCatalogue::Get(art);
    sr->sortingOrder = order;
    return sr;
}

void AddLetter(GameObject* cap, const std::string& key) {
    auto* label = GameObject::Create("Label", cap->transform())->AddComponent<TextMesh>();
    label->text = Label(key);
    label->characterSize = 0.025f;
    label->fontSize = 100;
    label->anchor = TextAnchor::MiddleCenter;
    label->alignment = TextAlignment::Center;
    label->color = Color::Black();
    // A text mesh sorts by the renderer beside it: above the cap.
    label->gameObject()->AddComponent<MeshRenderer>()->sortingOrder = 3;
}

TouchableV2* AddTouch(GameObject* go, float width) {
    auto* collider = go->AddComponent<BoxCollider2D>();
    // The touch area follows the slot's width, so space and return respond over their whole
    // length.
    collider->SetSize({width, kKeyHeight});
    auto* touch = go->AddComponent<TouchableV2>();
    // The mask holds one bit per layer, so it must be built from the same constant as the key's
    // layer: layer 0 gives 1 << 0 = 1.
    touch->layerMask = 1 << kKeyLayer;
    return touch;
}

// The delete key's repeat follows the key: on while pressed, off when it lifts.
void BindDelete(TouchableV2* touch, Ref<KeyBoard> board, bool slideKey) {
    touch->eventiTocco.onPress.AddSceneListener([board](const ToccoV2&) {
        if (board) board->StartCancella();
    });
    auto stop = [board](const ToccoV2&) {
        if (board) board->StopCancella();
    };
    touch->eventiTocco.onRelease.AddSceneListener(stop);
    // A finger sliding off lifts a slide key through exit, so the repeat must stop there too. A
    // classic key lifts on release alone.
    if (slideKey) touch->eventiTocco.onExit.AddSceneListener(stop);
}

// A key bound in the scene: press and release call its handlers.
void ClassicKey(GameObject* style, const KeySlot& slot, const StyleRow& row, const KeySounds& sounds, KeyBoard* board) {
    auto* go = GameObject::Create("Key_" + Label(slot.key), style->transform());
    go->layer = kKeyLayer;
    go->transform()->localPosition = {slot.x, slot.y, 0};
    auto* touch = AddTouch(go, slot.width);

    // The cap is a child of the touch object, so only the picture and letter sink while the
    // collider stays in place.
    auto* cap = GameObject::Create("Cap", go->transform());
    auto* sr = AddSprite(cap, row.cap, 2);
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {slot.width, kKeyHeight};
    AddLetter(cap, slot.key);

    auto* key = go->AddComponent<KeyBoardButton>();
    key->lettera = slot.key;
    key->keyBoard = board;
    key->pulsante = cap;
    // The class default is 0, which would leave the release no travel time; slide keys already
    // default to 0.1.
    key->velocitaLascia = 0.1f;
    key->curvaPressione = AnimationCurve::EaseInOut(0, 0, 1, 1);
    key->curvaLascia = AnimationCurve::EaseInOut(0, 0, 1, 1);
    key->suonoPremuto = sounds.press;
    key->suonoLasciato = sounds.release;
    // The cap rests at local y 0 under its key, so the pressed height is just the negative depth.
    key->posYY = -kPressDepth;

    Ref<KeyBoardButton> self(key);
    touch->eventiTocco.onPress.AddSceneListener([self](const ToccoV2& t) {
        if (self) self->Premi(t);
    });
    touch->eventiTocco.onRelease.AddSceneListener([self](const ToccoV2& t) {
        if (self) self->Lascia(t);
    });
    if (slot.key == "delete") BindDelete(touch, board, false);
}

// A key that adds its own listeners when it starts; the scene binds every event it
// listens to as well, since release is raised only for a scene-bound event.
void SlideKey(GameObject* style, const KeySlot& slot, const StyleRow& row, const KeySounds& sounds, KeyBoard* board) {
    auto* go = GameObject::Create("Key_" + Label(slot.key), style->transform());
    go->layer = kKeyLayer;
    go->transform()->localPosition = {slot.x, slot.y, 0};
    auto* sr = AddSprite(go, row.cap, 2);
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {slot.width, kKeyHeight};
    AddLetter(go, slot.key);
    auto* touch = AddTouch(go, slot.width);  // before the key: its release runs first

    auto* key = go->AddComponent<KeyBoardButtonNew>();
    key->key = slot.key;
    key->curvaPressione = AnimationCurve::EaseInOut(0, 0, 1, 1);
    key->curvaLascia = AnimationCurve::EaseInOut(0, 0, 1, 1);
    key->suonoPremuto = sounds.press;
    key->suonoLasciato = sounds.release;
    // This key moves its own object, so the pressed height is counted from the slot: in the top
    // row -0.6 - 0.08 = -0.68. Using the bare depth, as a classic key does, would send it far from
    // its row.
    key->posYY = slot.y - kPressDepth;

    // Must come before the loop below, which fills only events without a scene listener. For
    // delete, press, release and exit are bound by then, so the loop adds an empty listener to
    // enter alone.
    if (slot.key == "delete") BindDelete(touch, board, true);
    auto& ev = touch->eventiTocco;
    for (EventoToccoV2* e : {&ev.onPress, &ev.onEnter, &ev.onExit, &ev.onRelease})
        if (!e->HasSceneListeners()) e->AddSceneListener([](const ToccoV2&) {});
}

using ui::Box;

Image* AddImage(RectTransform* rt, const std::string& art, bool raycast = true) {
    return ui::AddImage(rt, art, raycast);
}

UIText* AddLabel(RectTransform* rt, const std::string& text, int fontSize) {
    return ui::AddLabel(rt, text, fontSize);
}

Button* AddButton(const std::string& name, Component* parent, const std::string& art, const std::string& text,
                  Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = Box(name, parent, anchor, pos, size);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = AddImage(rt, art);
    // The label exists only when there is text, so arrow and item buttons start without children.
    if (!text.empty()) AddLabel(Box("Label", rt, {0.5f, 0.5f}, {0, 0}, size), text, 48);
    return button;
}

}  // namespace

GameObject* BuildKeyBoard() {
    BuildScope build;

    // Controller
    auto* root = GameObject::Create("KEYBOARD");
    root->AddComponent<RegisteredSingletonInit>();
    auto* board = root->AddComponent<KeyBoard>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->beginOnStart = false;  // the controller begins it when it starts
    board->picker = picker;
    Ref<KeyBoard> boardRef(board);

    // Keyboard styles: inactive templates, one copy of the chosen one is shown
    const KeySounds sounds = Clicks();
    auto* styles = GameObject::Create("KeyBoards", root->transform());
    for (const StyleRow& row : kStyles) {
        auto* style = GameObject::Create(row.name, styles->transform());
        auto* plate = AddSprite(GameObject::Create("Plate", style->transform()), row.plate, 0);
        plate->drawMode = SpriteDrawMode::Sliced;
        plate->size = {5.6f, 3.1f};
        // Halfway down the four rows: -0.6 - 0.68 * 1.5 = -1.62, the middle of -0.6 and -2.64. At
        // 3.1 high the plate extends past the outer keys above and below.
        plate->transform()->localPosition = {0, kTopRowY - kRowStep * 1.5f, 0.1f};
        for (const KeySlot& slot : Layout()) {
            if (row.slideKeys)
                SlideKey(style, slot, row, sounds, board);
            else
                ClassicKey(style, slot, row, sounds, board);
        }
        style->SetActive(false);
        board->keyBoards.emplace_back(style);
    }

    // Interface
    Canvas* canvas = ui::ToyCanvas("KeyBoardCanvas", board, 1);

    // Typed text
    auto* paper = Box("Paper", canvas, {0.5f, 1}, {0, -530}, {960, 400});
    AddImage(paper, "panel_white", false);
    // The text begins as the bare cursor, which keeps the rule that it ends in one before anything
    // is typed.
    auto* scritta = AddLabel(Box("Scritta", paper, {0.5f, 0.5f}, {0, 0}, {900, 360}), KeyBoard::kCursor, 56);
    scritta->alignment = TextAnchor::UpperLeft;
    scritta->color = Color::Black();
    board->scritta = scritta;

    // Style arrows (a triangle turned to point its way) and the style panel's toggle
    Button* left = AddButton("ButtonLeft", canvas, "triangle_white", "", {0, 0}, {110, 180}, {140, 140});
    left->transform()->SetLocalEulerAngles({0, 0, 90});
    left->onClick.AddSceneListener([boardRef] {
        if (boardRef) boardRef->OnClickSelectKeyBoardLeft();
    });
    Button* right = AddButton("ButtonRight", canvas, "triangle_white", "", {1, 0}, {-110, 180}, {140, 140});
    right->transform()->SetLocalEulerAngles({0, 0, -90});
    right->onClick.AddSceneListener([boardRef] {
        if (boardRef) boardRef->OnClickSelectKeyBoardRight();
    });
    AddButton("ButtonStyle", canvas, "button_orange", "STYLE", {0.5f, 0}, {0, 180}, {300, 140})
        ->onClick.AddSceneListener([boardRef] {
            if (boardRef) boardRef->OnClickShowItem();
        });

    // Style panel with the item buttons: icon (child 0), frame (child 1), lock icon. It lies
    // between the paper and the keys: the keys' colliders take no UI test, so a panel over
    // them would type on every item tap.
    auto* panel = Box("ScrollItem", canvas, {0.5f, 1}, {KeyBoard::kPanelHiddenX, -860}, {1000, 210});
    AddImage(panel, "panel_cream");
    // The panel is built at its hidden x, which matches isOn starting false.
    board->ScrollItem = panel;
    for (int i = 0; i < static_cast<int>(std::size(kStyles)); ++i) {
        // Three items land at -320, 0 and 320 on a panel 1000 wide. A fourth would land at 640,
        // beyond the edge at 500, so another style needs a new spacing or panel width.
        const float x = -320.f + 320.f * static_cast<float>(i);
        auto* item = AddButton("Item" + std::to_string(i), panel, "rounded_navy", "", {0.5f, 0.5f}, {x, 0}, {180, 180});
        item->onClick.AddSceneListener([boardRef, i] {
            if (boardRef) boardRef->OnClickChooseItem(i);
        });
        // The child order is fixed: with no label made for an item, the icon is child 0 and the
        // frame child 1. Anything inserted before them would shift both.
        AddImage(Box("Icon", item, {0.5f, 0.5f}, {0, 0}, {145, 145}), kStyles[i].cap, false);
        AddImage(Box("Frame", item, {0.5f, 0.5f}, {0, 0}, {180, 180}), "ring_white", false)->color = {1, 0, 0, 1};
        auto* lock = Box("Lock", item, {1, 1}, {-30, -30}, {60, 60});
        AddImage(lock, "heart_gold", false);
        lock->gameObject()->SetActive(i != 0);  // style 0 is free
        board->iconRewards.emplace_back(lock->gameObject());
    }

    // Relax gauge
    BuildRelaxGauge(canvas, {0.5f, 1}, {0, kRelaxGaugeTop});

    // Item offer
    auto* offerRoot = RectTransform::Create("ModelOfferControl", canvas);
    offerRoot->Stretch();
    offerRoot->gameObject()->AddComponent<RegisteredSingletonInit>();
    // The offer component sits on the root, and only the OfferPanel child is switched off, so
    // hiding the popup leaves the component's own object active.
    auto* offer = offerRoot->gameObject()->AddComponent<ModelOfferControl>();
    auto* offerPanel = RectTransform::Create("OfferPanel", offerRoot);
    offerPanel->Stretch();
    AddImage(offerPanel, "rect_black")->color = {1, 1, 1, 0.6f};
    auto* popup = Box("Popup", offerPanel, {0.5f, 0.5f}, {0, 395}, {800, 900});
    AddImage(popup, "panel_cream");
    offer->offerPanel = offerPanel->gameObject();
    offer->popupPosNew = popup;
    offer->iconOffer = AddImage(Box("IconOffer", popup, {0.5f, 0.5f}, {0, 120}, {400, 400}), kStyles[0].cap, false);
    // Indexed by style id, so the list must keep the order of kStyles.
    for (const StyleRow& row : kStyles) offer->iconModels.push_back(ArtCatalogue::Get(row.cap));
    offer->btnWatch = AddButton("BtnWatch", popup, "button_green", "WATCH", {0.5f, 0}, {0, 160}, {420, 140});
    Ref<ModelOfferControl> offerRef(offer);
    Ref<GameObject> offerPanelRef(offerPanel->gameObject());
    AddButton("BtnClose", popup, "circle_red", "X", {1, 1}, {-60, -60}, {100, 100})
        ->onClick.AddSceneListener([offerRef, offerPanelRef] {
            // The offer is told of the close before its panel is hidden. The two Refs are tested
            // apart, so the panel still closes if the offer is gone.
            if (offerRef) offerRef->OnClickCloseOffer();
            if (offerPanelRef) offerPanelRef->SetActive(false);
        });
    offerPanel->gameObject()->SetActive(false);

    // Button feedback and canvas fitting
    AddInterfaceFeedback(root);

    return root;
}

}  // namespace game
