/*
 * Builds the doll toy's whole object tree in code: the controller and its helpers on the root, the
 * room, one hidden template per doll and the canvas. Doll makes a template from two tables, one
 * for the art and one for the shape of the parts, and gives each part the joints that BodyDoll
 * later switches off. Lists are matched by index throughout, so doll, icon and lock i belong
 * together, as do box and marker i.
 */
#include "game/toys/XEBUPBE/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/FixedJoint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/SpringJoint2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/MultiDragRigidbody2DNuovo.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/XEBUPBE/BodyDoll.h"
#include "game/toys/XEBUPBE/DollTearController.h"
#include "game/toys/XEBUPBE/DollToyController.h"

namespace game {

using namespace engine;

namespace {

// In this scene only the parts are put on this layer, so the torso and the room are not picked.
constexpr int kPartLayer = 9;  // what the finger's dragger picks

// The art names that set one doll apart from another; shapes and sizes are shared through kParts.
struct DollLook {
    std::string art;  // the item icon
    std::string skin;
    std::string body;
    std::string legs;
};
// The position in this list is the item id: it selects the icon, the lock and the template alike,
// so reordering it changes which doll an id means.
const std::vector<DollLook> kDolls = {{"heart_pink", "circle_cream", "rounded_pink", "rounded_purple"},
                                      {"star_sky", "circle_gold", "rounded_sky", "rounded_navy"},
                                      {"circle_lime", "circle_brown", "rounded_lime", "rounded_green"}};

// One part: its object sits on the joint point (so its distance to the anchor is 0 while
// attached), the picture and the collider hang off it.
struct PartShape {
    // Also the stem of the anchor's name: "Head" gives "HeadAnchor".
    std::string name;
    Vector2 joint;   // on the torso, torso-local
    Vector2 centre;  // of the picture, from the joint
    Vector2 size;
    // Selects the circle collider, the eyes and the higher drawing order; only the head sets it.
    bool round;
    bool skin;  // drawn in skin colour, else in the legs' colour
};
// The joints lie on the torso's edge. Half of its 1.7 height is 0.85, the y of the head and leg
// joints, and half of its 1.25 width is about the 0.62 of the arms. A change to kTorso needs new
// joints here.
const std::vector<PartShape> kParts = {{"Head", {0, 0.85f}, {0, 0.6f}, {1.2f, 1.2f}, true, true},
                                       {"ArmLeft", {-0.62f, 0.6f}, {-0.2f, -0.55f}, {0.32f, 1.2f}, false, true},
                                       {"ArmRight", {0.62f, 0.6f}, {0.2f, -0.55f}, {0.32f, 1.2f}, false, true},
                                       {"LegLeft", {-0.3f, -0.85f}, {0, -0.7f}, {0.42f, 1.4f}, false, false},
                                       {"LegRight", {0.3f, -0.85f}, {0, -0.7f}, {0.42f, 1.4f}, false, false}};
const Vector2 kTorso{1.25f, 1.7f};
const Vector3 kDollAt{0, 0.6f, 0};

// The size is set on the sliced sprite, not through the transform's scale. Children such as the
// eyes therefore keep their own size, and colliders can take the same numbers as the picture.
SpriteRenderer* Picture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

GameObject* Doll(const std::string& name, Transform* parent, const DollLook& look, DollToyController* toy) {
    auto* doll = GameObject::Create(name, parent);
    doll->transform()->localPosition = kDollAt;
    auto* wires = doll->AddComponent<DollTearController>();

    // Torso: held in place, the parts hang on it
    auto* torso = GameObject::Create("Torso", doll->transform());
    // Order 2 puts the torso over the arms, legs and wires at 1, and under the head at 3 and the
    // anchors at 4.
    Picture(torso, look.body, kTorso, 2);
    auto* torsoBody = torso->AddComponent<Rigidbody2D>();
    // A kinematic body is not moved by gravity or by the pull of its joints, so dragging a part
    // increases its distance from the anchor instead of towing the doll along.
    torsoBody->SetBodyType(RigidbodyType2D::Kinematic);
    auto* face = GameObject::Create("Buttons", torso->transform());
    face->transform()->localPosition = {0, 0.1f, 0};
    Picture(face, "circle_white", {0.22f, 0.22f}, 3);

    // Parts: a weld that springs back and a soft spring, both to the torso
    for (const PartShape& shape : kParts) {
        // The anchor is a child of the torso, so it stays behind when its part is pulled away.
        // BodyDoll measures against it.
        auto* socket = GameObject::Create(shape.name + "Anchor", torso->transform());
        socket->transform()->localPosition = {shape.joint.x, shape.joint.y, 0};
        Picture(socket, "circle_black", {0.22f, 0.22f}, 4);
        auto* wire = socket->AddComponent<LineRenderer>();
        wire->startWidth = wire->endWidth = 0.07f;
        wire->startColor = wire->endColor = {0.95f, 0.9f, 0.75f, 1};
        wire->sortingOrder = 1;
        wire->SetPositionCount(2);

        auto* part = GameObject::Create(shape.name, doll->transform());
        part->layer = kPartLayer;
        // The same numbers as the anchor's, though the parents differ: the torso is left at the
        // doll's origin, so both points coincide. Moving the torso would need the same shift here,
        // or the parts would start out already stretched.
        part->transform()->localPosition = {shape.joint.x, shape.joint.y, 0};
        auto* picture = GameObject::Create("Picture", part->transform());
        picture->transform()->localPosition = {shape.centre.x, shape.centre.y, 0};
        Picture(picture, shape.skin ? look.skin : look.legs, shape.size, shape.round ? 3 : 1);
        if (shape.round) {
            auto* eyes = GameObject::Create("Eyes", picture->transform());
            eyes->transform()->localPosition = {0, 0.1f, 0};
            Picture(eyes, "rect_black", {0.5f, 0.1f}, 4);
        }
        auto* body = part->AddComponent<Rigidbody2D>();
        // Keeps a quickly flung part from passing through the room's thin edges between two
        // physics steps.
        body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        if (shape.round) {
            auto* c = part->AddComponent<CircleCollider2D>();
            // The collider is on the part, not on the picture, so it needs the picture's offset.
            // The head's 1.2 width gives a radius of 0.6; a round part has to be square in size
            // for this to fit.
            c->SetRadius(shape.size.x / 2);
            c->SetOffset(shape.centre);
        } else {
            auto* c = part->AddComponent<BoxCollider2D>();
            c->SetSize(shape.size);
            c->SetOffset(shape.centre);
        }
        auto* weld = part->AddComponent<FixedJoint2D>();
        weld->SetConnectedBody(torsoBody);
        weld->SetFrequency(4);
        weld->SetDampingRatio(0.8f);
        // While a finger holds the part this is the only joint still pulling, as BodyDoll disables
        // the weld on a press. Its low frequency lets the part stretch far enough to tear.
        auto* spring = part->AddComponent<SpringJoint2D>();
        spring->SetConnectedBody(torsoBody);
        // Given in the torso's local space, which is how the joints in kParts are written.
        spring->SetConnectedAnchor(shape.joint);
        spring->SetDistance(0.01f);
        spring->SetFrequency(0.6f);
        spring->SetDampingRatio(0.5f);
        auto* tear = part->AddComponent<BodyDoll>();
        tear->dollToy = toy;
        tear->posCheckCutWire = socket->transform();

        // Both lists grow once per part, which keeps wire i and part i paired for
        // DollTearController.
        wires->connectingWires.emplace_back(wire);
        wires->PosConnects.emplace_back(part);
    }
    return doll;
}

}  // namespace

GameObject* BuildXEBUPBE() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer, the picker and the finger's dragger
    auto* root = GameObject::Create("XEBUPBE");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_XEBUPBE";
    picker->beginOnStart = false;  // the controller begins it once its handlers are set
    auto* toy = root->AddComponent<DollToyController>();
    // The button handlers below capture this Ref and test it before each call, instead of holding
    // the raw pointer.
    Ref<DollToyController> ctrl(toy);
    toy->picker = picker;
    toy->valueScrollX = 0;
    toy->valueScrollY = 0;
    toy->valueScrollXHide = 0;
    // Hidden means 420 lower than shown, with no sideways movement; the panel below is created at
    // this same offset.
    toy->valueScrollYHide = -420;
    auto* drag = root->AddComponent<MultiDragRigidbody2DNuovo>();
    // 1 << 9 is 512, a mask with only the parts' layer bit set.
    drag->layerMask = 1 << kPartLayer;
    drag->maxTouch = 2;
    drag->frequency = 1.8f;

    // Sounds: one source for the stretches and the tears
    auto* source = root->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // The controller adds to the relax gauge while this source is playing, so any other sound put
    // on it would count as well.
    toy->audioSource = source;
    toy->clipCutWire = AudioClip::Create("XEBUPBE_Tear", 0.35f, 220);
    toy->clipDrag = {AudioClip::Create("XEBUPBE_Stretch1", 0.3f, 420),
                     AudioClip::Create("XEBUPBE_Stretch2", 0.3f, 520)};

    // Backdrop
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    // Slightly larger than the room's opening: 5.7 wide against the 5.6 between the walls' inner
    // faces.
    Picture(backdrop, "rect_teal", {5.7f, 10.1f}, -10);

    // Room: floor, walls and ceiling, put at the screen's edges when the toy starts
    struct Edge {
        std::string name;
        Vector2 size;
        Vector3 at;
    };
    // The positions are centres, so the inner faces lie half a thickness further in: the walls at
    // 3.1 - 0.3 = 2.8 to each side, the floor's top at -3.3 and the ceiling's underside at 5.
    const std::vector<Edge> edges = {{"Floor", {8, 0.6f}, {0, -3.6f, 0}},
                                     {"WallLeft", {0.6f, 14}, {-3.1f, 0, 0}},
                                     {"WallRight", {0.6f, 14}, {3.1f, 0, 0}},
                                     {"Ceiling", {8, 0.6f}, {0, 5.3f, 0}}};
    for (const Edge& e : edges) {
        auto* box = GameObject::Create(e.name, root->transform());
        box->AddComponent<BoxCollider2D>()->SetSize(e.size);
        if (e.name == "Floor") Picture(box, "rect_brown", e.size, 0);
        // The box gets no position here; the controller's Start moves box i to marker i, so each
        // pass must add to both lists.
        auto* marker = GameObject::Create(e.name + "Marker", root->transform());
        marker->transform()->localPosition = e.at;
        toy->Boxs.emplace_back(box);
        toy->PosBoxs.emplace_back(marker);
    }

    // Dolls, one per item: hidden templates, copied into play when chosen
    for (size_t i = 0; i < kDolls.size(); ++i) {
        GameObject* doll = Doll("Doll" + std::to_string(i), root->transform(), kDolls[i], toy);
        // Switched off once built, so the template neither shows nor simulates; ShowDoll activates
        // only its copies.
        doll->SetActive(false);
        toy->Dolls.emplace_back(doll);
    }

    // Canvas
    Canvas* canvas = ui::ToyCanvas("XebupbeCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Doll panel: its first child slides up into view and down out of it
    RectTransform* scroll = ui::Box("Scroll", canvas, {0.5f, 0}, {0, 220}, {1080, 300});
    RectTransform* panel = ui::Box("Panel", scroll, {0.5f, 0.5f}, {0, -420}, {1000, 260});
    ui::AddImage(panel, "panel_cream", false);
    std::vector<std::string> art;
    for (const DollLook& look : kDolls) art.push_back(look.art);
    ItemRow items = BuildItemRow(panel, art, {0.5f, 0.5f}, {0, 0}, 200, [ctrl](int i) {
        if (ctrl) ctrl->InitItem(i);
    });
    // The controller needs the locks as well: its Start copies its own list over the picker's, and
    // CountOffer passes that list to the offer. Left empty here, it would wipe the picker's.
    toy->iconRewards = items.locks;
    picker->iconRewards = items.locks;
    toy->Scroll = scroll->gameObject();
    Button* toggle = ui::LabelButton("BtnScroll", canvas, {1, 0}, {-200, 480}, {300, 110}, "button_blue", "DOLLS");
    toggle->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnOffScroll(false);
    });

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
