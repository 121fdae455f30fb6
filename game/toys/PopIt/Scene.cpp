/*
 * Builds the whole toy in code and returns its root object, with the boards, the canvas and the
 * offer popup below it. The boards are made as inactive templates, and the controller later copies
 * the chosen one. The order of kBoards ties the parts together: the same index picks the template,
 * the item button, its lock icon and the offer picture. Button listeners hold Refs and check them,
 * so a click after the controller or the popup is gone does nothing.
 */
#include "game/toys/PopIt/Scene.h"
#include "game/shell/InterfaceFeedback.h"
#include "game/toolkit/UiBuild.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ItemSelectReward.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toys/PopIt/ItemPopItController.h"
#include "game/toys/PopIt/NodePopIt.h"
#include "game/toys/PopIt/PopItController.h"

namespace game {

using namespace engine;

namespace {

// One board: its bubbles in rows, the same layout on both faces.
struct BoardShape {
    const char* name;
    // Used for the mesh palette lookup and inside the button and offer sprite names, so a new
    // colour has to work in all of these places.
    const char* colour;
    int columns;
    int rows;
};

// An entry's position is its item id. Reordering the list changes which board is free at the
// start, since that is entry 0.
const std::vector<BoardShape> kBoards = {
    {"Square", "purple", 3, 3},
    {"Tall", "green", 3, 4},
    {"Big", "orange", 4, 4},
};

// A bubble is 0.7 wide (sphere radius 0.5 times two, scaled by 0.7), so a spacing of 0.9 leaves a
// gap of 0.2 between neighbours.
constexpr float kBubbleSpacing = 0.9f;
constexpr float kBubbleScale = 0.7f;
constexpr float kPlateDepth = 0.2f;
// How far (in mesh units, the sphere's radius being 0.5) a bubble's sphere stands in
// front of its pivot on the plate's face. A pop mirrors the depth scale about that pivot,
// so the bubble sinks into the board and only a small dimple stays in front.
constexpr float kBubbleLift = 0.4f;

using ui::Box;

Image* AddImage(RectTransform* rt, const std::string& sprite, bool raycast = false) { return ui::AddImage(rt, sprite, raycast); }

Button* AddButton(const std::string& name, Component* parent, const std::string& sprite, Vector2 anchor, Vector2 pos,
                  Vector2 size) {
    auto* rt = Box(name, parent, anchor, pos, size);
    auto* button = rt->gameObject()->AddComponent<Button>();
    // Raycast is on here because the image is what the pointer hits for the button; plain pictures
    // keep the default of off.
    button->targetGraphic = AddImage(rt, sprite, true);
    return button;
}

void AddLabel(Component* parent, const std::string& text, Vector2 size) {
    ui::AddLabel(Box("Label", parent, {0.5f, 0.5f}, {0, 0}, size), text, 40);
}

GameObject* AddMesh(const std::string& name, Transform* parent, PrimitiveType type, const std::string& colour) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMeshes::Shared(type);
    // White is what remains if the palette lookup leaves c unchanged.
    Color c = Color::White();
    ArtCatalogue::PaletteColor(colour, c);
    go->AddComponent<MeshRenderer>()->material()->SetColor("_Color", c);
    return go;
}

// A sphere moved out along z (towards -z for face one, +z for face two) from its pivot.
std::shared_ptr<Mesh> BubbleMesh(float outward) {
    // Works on a copy, because moving the vertices of the shared sphere would change it for every
    // other user.
    auto mesh = std::make_shared<Mesh>(*PrimitiveMeshes::Shared(PrimitiveType::Sphere));
    std::vector<Vector3> v = mesh->vertices;
    // At bubble scale 0.7 the centre lies 0.28 in front of the pivot and the radius is 0.35, so
    // the bubble stands 0.63 out. With the depth mirrored the centre lies 0.28 behind, and only
    // 0.07 still shows.
    for (Vector3& p : v) p.z += outward * kBubbleLift;
    mesh->SetVertices(std::move(v));
    return mesh;
}

// The bubbles of one face, on a grid centred on the board, their pivots on the plate's face at z.
GameObject* AddFace(const std::string& name, Transform* board, const BoardShape& shape, float z) {
    auto* face = GameObject::Create(name, board);
    // The sign of z decides which way the bubbles stand out, so the two faces need z values on
    // opposite sides of zero. One mesh serves all bubbles of the face.
    auto sphere = BubbleMesh(z < 0 ? -1.f : 1.f);
    for (int r = 0; r < shape.rows; ++r)
        for (int c = 0; c < shape.columns; ++c) {
            // Numbered row by row: with three columns, row 2 and column 1 give Bubble7.
            auto* bubble = AddMesh("Bubble" + std::to_string(r * shape.columns + c), face->transform(),
                                   PrimitiveType::Sphere, shape.colour);
            bubble->GetComponent<MeshFilter>()->sharedMesh = sphere;
            // Subtracting half of the last index centres the grid: three columns sit at -0.9, 0
            // and 0.9, four at -1.35, -0.45, 0.45 and 1.35.
            bubble->transform()->localPosition = {(c - (shape.columns - 1) / 2.f) * kBubbleSpacing,
                                                  (r - (shape.rows - 1) / 2.f) * kBubbleSpacing, z};
            bubble->transform()->localScale = {kBubbleScale, kBubbleScale, kBubbleScale};
            // The collider takes the same lifted mesh as the filter, so the pointer hits the
            // bubble where it is drawn.
            bubble->AddComponent<MeshCollider>()->SetMesh(*sphere);
            // Must match localScale above: a reset writes valueScale to all three axes, and the
            // default of 1 would make the bubbles grow.
            bubble->AddComponent<NodePopIt>()->valueScale = kBubbleScale;
        }
    return face;
}

}  // namespace

GameObject* BuildPopIt() {
    BuildScope build;

    // Toy object: the controller, its registration, the relax gauge, the item offer and the picker
    auto* root = GameObject::Create("PopIt");
    root->AddComponent<RegisteredSingletonInit>();
    auto* controller = root->AddComponent<PopItController>();
    auto* gauge = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = PopItController::kModelEvent;
    picker->beginOnStart = false;  // the controller starts it once the boards are known
    controller->picker = picker;

    // Pop sounds
    for (int i = 0; i < 3; ++i)
        controller->nodeClicks.push_back(AudioClip::Create("PopIt_Click" + std::to_string(i), 0.15f, 600.f + 120 * i));

    // Boards: inactive templates centred on the origin, face one towards the camera
    auto* boards = GameObject::Create("Boards", root->transform());
    for (const BoardShape& shape : kBoards) {
        auto* board = GameObject::Create(std::string("Board") + shape.name, boards->transform());
        auto* plate = AddMesh("Plate", board->transform(), PrimitiveType::Cube, shape.colour);
        // The square board's plate is 3 * 0.9 + 0.4 = 3.1 wide. Its outer bubbles reach 0.9 + 0.35
        // = 1.25 from the centre, which leaves a rim of 0.3 up to the plate's edge at 1.55.
        plate->transform()->localScale = {shape.columns * kBubbleSpacing + 0.4f, shape.rows * kBubbleSpacing + 0.4f,
                                          kPlateDepth};
        auto* item = board->AddComponent<ItemPopItController>();
        // The pivots lie exactly on the plate's two surfaces, at z -0.1 and 0.1.
        item->face1s = AddFace("Face1", board->transform(), shape, -kPlateDepth / 2);
        item->face2s = AddFace("Face2", board->transform(), shape, kPlateDepth / 2);
        // Templates stay off; activating a copy is what makes it collect the bubbles from the
        // finished faces.
        board->SetActive(false);
        controller->items.emplace_back(item);
    }

    // Canvas
    auto* canvas = Canvas::Create("Canvas", RenderMode::ScreenSpaceOverlay, root->transform());
    canvas->sortingOrder = 5;
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Zero scales by width alone, so the layout keeps its 1080 units across whatever the screen's
    // height.
    scaler->matchWidthOrHeight = 0;

    // Relax gauge
    auto* gaugeRect = Box("RelaxGauge", canvas, {0.5f, 1}, {0, kRelaxGaugeTop}, {600, 60});
    BuildRelaxGaugeUi(gauge, gaugeRect);

    // Item buttons: children icon (0), frame (1), lock icon (2)
    const int count = static_cast<int>(kBoards.size());
    for (int i = 0; i < count; ++i) {
        // Three buttons sit at x -240, 0 and 240; being 200 wide, they leave gaps of 40.
        auto* button = AddButton("Item" + std::to_string(i), canvas, "rounded_navy_200", {0.5f, 0},
                                 {(i - (count - 1) / 2.f) * 240, 200}, {200, 200});
        button->gameObject()->AddComponent<ItemSelectReward>()->id = i;
        AddImage(Box("Icon", button, {0.5f, 0.5f}, {0, 0}, {150, 150}),
                 std::string("rounded_") + kBoards[i].colour + "_150");
        AddImage(Box("Frame", button, {0.5f, 0.5f}, {0, 0}, {210, 210}), "ring_white_210");
        auto* lock = Box("Lock", button, {1, 1}, {-30, -30}, {70, 70});
        AddImage(lock, "circle_gray_70");
        AddLabel(lock, "AD", {70, 70});
        // Pushed in button order, so the icon's index equals the item id.
        controller->iconRewards.emplace_back(lock->gameObject());
        Ref<PopItController> target(controller);
        button->onClick.AddSceneListener([target, i] {
            if (auto* t = target.get()) t->OnClickChooseItem(i);
        });
    }
    controller->iconRewards[0]->SetActive(false);  // the first board is free

    // Item offer popup
    auto* offerPanel = Box("OfferPanel", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // A dark sheet at 60 percent opacity over the reference area; raycast is on so that taps don't
    // fall through to the item buttons behind it.
    AddImage(offerPanel, "rect_black", true)->color = {1, 1, 1, 0.6f};
    auto* popup = Box("PopupPosNew", offerPanel, {0.5f, 0.5f}, {0, 395}, {800, 900});
    AddImage(popup, "panel_cream_800x900");
    auto* iconOffer = AddImage(Box("IconOffer", popup, {0.5f, 0.5f}, {0, 100}, {300, 300}), "rounded_white_300");
    auto* watch = AddButton("BtnWatch", popup, "button_green_400x120", {0.5f, 0}, {0, 140}, {400, 120});
    AddLabel(watch, "Get it", {400, 120});
    auto* close = AddButton("BtnClose", popup, "circle_red_90", {1, 1}, {-60, -60}, {90, 90});
    AddLabel(close, "X", {90, 90});
    offer->offerPanel = offerPanel->gameObject();
    offer->popupPosNew = popup;
    offer->iconOffer = iconOffer;
    offer->btnWatch = watch;
    // Same order as the boards, so an item id also finds its offer picture.
    for (const BoardShape& shape : kBoards)
        offer->iconModels.push_back(ArtCatalogue::Get(std::string("rounded_") + shape.colour + "_300"));
    Ref<ModelOfferControl> offerRef(offer);
    Ref<GameObject> panelRef(offerPanel->gameObject());
    close->onClick.AddSceneListener([offerRef, panelRef] {
        if (panelRef) panelRef->SetActive(false);
        if (offerRef) offerRef->OnClickCloseOffer();
    });
    offerPanel->gameObject()->SetActive(false);

    // Button feedback and canvas fitting
    AddInterfaceFeedback(root);

    return root;
}

}  // namespace game
