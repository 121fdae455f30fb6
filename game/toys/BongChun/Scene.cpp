/*
 * Builds the rubber-ball toy in code and returns its root, under which the walls, soft balls, wood
 * blocks and canvas hang. The controller, picker, offer and gauge components come first, because
 * the later steps fill their lists or pass them to the UI builders. The kBalls table drives both
 * the ball templates and the item icons, so an index means the same style in the controller's
 * items, the buttons and the locks. A ball is held together by springs alone: fingers pull on its
 * bodies, and the skin line follows the ring nodes.
 */
#include "game/toys/BongChun/Scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/SpringJoint2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/MultiDragRigidbody2D.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WoodBlock.h"
#include "game/toys/BongChun/ElasticBallController.h"
#include "game/toys/BongChun/MotionBlurSprite.h"
#include "game/toys/BongChun/PufferBall.h"

namespace game {

using namespace engine;

namespace {

constexpr int kBallLayer = 12;  // what the fingers grab
constexpr float kHalfWidth = 2.7f;
constexpr float kFloorY = -3.1f;
constexpr float kTopY = 2.9f;
constexpr int kNodes = 12;
constexpr float kBallRadius = 0.7f;
// High enough to fall on the blocks yet clear of the top wall: the ring reaches y = 1.4 + 0.7 +
// 0.17 = 2.27, below 2.9.
const Vector3 kBallStart{0, 1.4f, 0};

// The fill picture goes on the core, the skin picture on the ring nodes, and the outline colour on
// the line that joins them.
struct BallLook {
    std::string art;  // the item icon
    std::string fill, skin;
    Color outline;
};
// The position in this table is the item id, so a new style goes at the end unless the other ids
// may shift.
const std::vector<BallLook> kBalls = {{"circle_red", "circle_red", "circle_pink", {0.5f, 0.05f, 0.1f, 1}},
                                      {"circle_blue", "circle_blue", "circle_sky", {0.05f, 0.1f, 0.4f, 1}},
                                      {"circle_lime", "circle_green", "circle_lime", {0.05f, 0.3f, 0.05f, 1}},
                                      {"circle_yellow", "circle_orange", "circle_yellow", {0.45f, 0.25f, 0, 1}}};

// Sliced mode lets size set the drawn extent, so transforms keep their scale and a collider can
// take the same numbers. The orders stack as backdrop -10, walls -4, blocks 1, core 2, nodes 3,
// eyes 4, outline 5 and follower 6.
SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

// Picture and collider share one size, so what is seen is what is hit. The tag is the one
// WoodBlock defines for walls; keep it on any new side.
void AddWall(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    auto* wall = GameObject::Create(name, parent);
    wall->tag = WoodBlock::kWallTag;
    wall->transform()->localPosition = {centre.x, centre.y, 0};
    AddPicture(wall, "rect_brown", size, -4);
    wall->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    wall->AddComponent<BoxCollider2D>()->SetSize(size);
}

// Makes a body the fingers can grab, through its layer. Continuous detection matters because these
// circles are small and a fling is fast: stepped detection could carry one through a 0.5 thick
// wall.
Rigidbody2D* SoftBody(GameObject* go, float mass, float radius) {
    go->layer = kBallLayer;
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetMass(mass);
    body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return body;
}

// The spring is added to the first object and pulls it towards the second body, which must
// therefore exist already. A damping ratio of 0.4 is below the critical value of 1, so the ball
// overshoots and wobbles before it settles.
void Spring(GameObject* from, Rigidbody2D* to, float frequency) {
    auto* spring = from->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(to);
    spring->SetFrequency(frequency);
    spring->SetDampingRatio(0.4f);
}

// A soft ball: a core and a ring of small bodies round it, each on springs to the core
// and to its neighbours; a skin line runs from node to node.
GameObject* Ball(const std::string& name, Transform* parent, const BallLook& look) {
    auto* ball = GameObject::Create(name, parent);
    ball->transform()->localPosition = kBallStart;
    auto* core = GameObject::Create("Core", ball->transform());
    Rigidbody2D* coreBody = SoftBody(core, 0.6f, 0.3f);
    // The picture is 2 * 0.7 + 0.1 = 1.5 across and so reaches just past the ring, while the
    // core's collider has a radius of 0.3. The gap between them is what lets the ball squash.
    AddPicture(core, look.fill, {2 * kBallRadius + 0.1f, 2 * kBallRadius + 0.1f}, 2);
    auto* eyes = GameObject::Create("Eyes", core->transform());
    eyes->transform()->localPosition = {0, 0.12f, 0};
    AddPicture(eyes, "rect_white", {0.42f, 0.1f}, 4);
    core->AddComponent<MotionBlurSprite>();

    std::vector<GameObject*> nodes;
    for (int k = 0; k < kNodes; ++k) {
        // Nodes sit 30 degrees apart, node 0 at (0.7, 0) and node 3 at (0, 0.7). Neighbours are 2
        // * 0.7 * sin(15°) = 0.36 apart and their circles 0.34 wide, so they start without
        // overlap; more nodes or a larger collider radius would make them push each other from the
        // first step.
        const float a = 2 * Mathf::PI * static_cast<float>(k) / kNodes;
        auto* node = GameObject::Create("Node" + std::to_string(k), ball->transform());
        node->transform()->localPosition = {std::cos(a) * kBallRadius, std::sin(a) * kBallRadius, 0};
        SoftBody(node, 0.12f, 0.17f);
        AddPicture(node, look.skin, {0.42f, 0.42f}, 3);
        Spring(node, coreBody, 6);
        nodes.push_back(node);
    }
    // A second pass, since a node links to the next one and that must have its body first. The
    // modulo closes the ring: node 11 links to node 0.
    for (int k = 0; k < kNodes; ++k) {
        GameObject* node = nodes[static_cast<size_t>(k)];
        GameObject* next = nodes[static_cast<size_t>((k + 1) % kNodes)];
        // Stiffer than the 6 used towards the core, so the ring resists stretching more than the
        // ball resists being squashed.
        Spring(node, next->GetComponent<Rigidbody2D>(), 9);
        auto* line = node->AddComponent<LineRenderer>();
        line->startWidth = line->endWidth = 0.06f;
        line->startColor = line->endColor = look.outline;
        line->sortingOrder = 5;
        line->SetPositionCount(2);
        auto* skin = node->AddComponent<PufferBall>();
        skin->startPoint = node->transform();
        skin->endPoint = next->transform();
        skin->linea = line;
    }
    ball->SetActive(false);
    return ball;
}

// at is the block's centre, not its base. Blocks 0 to 3 start 0.05 above the floor, for example
// 0.3 - 0.5 / 2 for block 0. Block 4 starts 0.1 above the top of block 2 and drops onto it.
struct BlockSpot {
    Vector2 at, size;
    bool isOffer, isRelax, follower;
};
const std::vector<BlockSpot> kBlocks = {{{-1.8f, kFloorY + 0.3f}, {0.9f, 0.5f}, true, false, false},
                                        {{-0.7f, kFloorY + 0.35f}, {0.6f, 0.6f}, false, true, true},
                                        {{0.6f, kFloorY + 0.25f}, {1.2f, 0.4f}, true, true, false},
                                        {{1.8f, kFloorY + 0.4f}, {0.7f, 0.7f}, false, true, false},
                                        {{0.6f, kFloorY + 0.8f}, {0.6f, 0.5f}, false, false, false}};

}  // namespace

GameObject* BuildBongChun() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer, the picker and the style controller,
    // registered when it is made
    auto* root = GameObject::Create("BONGCHUN");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_BONGCHUN";
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* ctrl = root->AddComponent<ElasticBallController>();
    // The button callback captures this reference and tests it before calling, where a raw pointer
    // could not be tested for a destroyed controller.
    Ref<ElasticBallController> self(ctrl);
    ctrl->picker = picker;

    // Fingers: each grabs a body of the ball on a spring and flings it
    auto* drag = root->AddComponent<MultiDragRigidbody2D>();
    drag->layerMask = kBallLayer;
    drag->frequency = 4;

    // Box: a backdrop and "Wall" sides all round
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_cream", {5.7f, 10.1f}, -10);
    // The width 2 * 2.7 + 1 = 6.4 reaches the outer faces of the side walls at 3.2, and the sides
    // are 7 tall, so the walls overlap at the corners and leave no gap for a small node.
    AddWall("Floor", root->transform(), {0, kFloorY - 0.25f}, {2 * kHalfWidth + 1, 0.5f});
    AddWall("Top", root->transform(), {0, kTopY + 0.25f}, {2 * kHalfWidth + 1, 0.5f});
    AddWall("Left", root->transform(), {-kHalfWidth - 0.25f, 0}, {0.5f, kTopY - kFloorY + 1});
    AddWall("Right", root->transform(), {kHalfWidth + 0.25f, 0}, {0.5f, kTopY - kFloorY + 1});

    // Balls, one per style: hidden templates, copied into play when chosen
    for (size_t i = 0; i < kBalls.size(); ++i)
        ctrl->items.emplace_back(Ball("Ball" + std::to_string(i), root->transform(), kBalls[i]));

    // Wood blocks: knocks, slides and a follower riding on one of them
    const auto knock = AudioClip::Create("WoodKnock", 0.12f, 260);
    const auto slide = AudioClip::Create("WoodSlide", 0.3f, 120);
    for (size_t i = 0; i < kBlocks.size(); ++i) {
        const BlockSpot& spot = kBlocks[i];
        auto* block = GameObject::Create("Block" + std::to_string(i), root->transform());
        block->transform()->localPosition = {spot.at.x, spot.at.y, 0};
        AddPicture(block, i % 2 ? "block_brown" : "block_orange", spot.size, 1);
        auto* body = block->AddComponent<Rigidbody2D>();
        body->SetMass(0.5f);
        body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        block->AddComponent<BoxCollider2D>()->SetSize(spot.size);
        auto* wood = block->AddComponent<WoodBlock>();
        wood->rigid = body;
        wood->parent = block->transform();
        wood->suonoCubetto = knock;
        wood->suonoSlide = slide;
        wood->sogliaRumore = 2.5f;
        wood->sogliaSlide = 0.25f;
        wood->isOffer = spot.isOffer;
        wood->isRelax = spot.isRelax;
        wood->elastic = picker;
        if (spot.follower) {
            // The star hangs under the root, not under the block, so it does not inherit the
            // block's tumbling; WoodBlock gets its transform and the distance instead.
            auto* star = GameObject::Create("Follower", root->transform());
            AddPicture(star, "star_gold", {0.35f, 0.35f}, 6);
            wood->trans = star->transform();
            // Half the block's height plus 0.25: a 0.6 block gives 0.55, which leaves 0.075
            // between its top and the lower edge of the 0.35 star.
            wood->distanza = spot.size.y / 2 + 0.25f;
            star->transform()->localPosition = {spot.at.x, spot.at.y + wood->distanza, 0.2f};
        }
    }

    // Canvas
    Canvas* canvas = ui::ToyCanvas("BongChunCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Item buttons: one ball style each
    std::vector<std::string> art;
    for (const BallLook& look : kBalls) art.push_back(look.art);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 200}, 170, [self](int i) {
        if (self) self->OnClickChooseItem(i);
    });
    // Controller and picker hold the same lock icons, in button order.
    ctrl->iconRewards = items.locks;
    picker->iconRewards = items.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
