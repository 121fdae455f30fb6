/*
 * Builds the soap bubble toy: a root with the logic components, static walls around the view,
 * seven floating bubbles and a canvas with the relax gauge. Physics does the moving, since each
 * bubble is a light body with negative gravity that drifts up until the top wall or another bubble
 * stops it. The Bubble component handles touch, dissolve and return, and relies on the renderer,
 * collider and Animator put on the same object here.
 */
#include "game/toys/BongBong/Scene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/renderer/ShaderEffects.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/BongBong/BongBongControl.h"
#include "game/toys/BongBong/Bubble.h"

namespace game {

using namespace engine;

namespace {

struct BubbleShape {
    Vector2 at;
    float size;
    float speed;  // breathing
};

// The size is a diameter in units: the picture is drawn that wide and the collider gets half of it
// as radius.
const std::array<BubbleShape, 7> kBubbles = {{{{-1.4f, 2.6f}, 1.3f, 2.2f},
                                              {{0.6f, 3.2f}, 1.0f, 2.8f},
                                              {{1.7f, 1.4f}, 1.5f, 1.9f},
                                              {{-0.6f, 0.6f}, 1.1f, 2.5f},
                                              {{-1.8f, -1.2f}, 1.2f, 3.1f},
                                              {{0.9f, -0.9f}, 1.4f, 2.0f},
                                              {{-0.2f, -2.8f}, 1.0f, 2.7f}}};
constexpr float kHalfWidth = 2.85f;  // the view's half width
constexpr float kTop = 4.6f;         // under the relax gauge
constexpr float kWall = 1;

// Sliced mode lets size set the drawn extent in units, which leaves the transform's scale free for
// the breathing and the splash.
SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

void AddWall(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    auto* wall = GameObject::Create(name, parent);
    wall->transform()->localPosition = {centre.x, centre.y, 0};
    wall->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    wall->AddComponent<BoxCollider2D>()->SetSize(size);
}

// The pop: the splash ring flashes out of the bubble and is gone.
std::shared_ptr<AnimatorController> PopAnimation() {
    // The state name must be kPopState, because that is what Bubble::Pop plays, and the curve path
    // must match the name of the "Splash" child made for each bubble.
    auto clip = AnimationClip::Create(Bubble::kPopState, 0.3f, WrapMode::Once);
    // The ring jumps to 0.2, peaks at 1.4 times its size after 0.15 s and is back at 0 by 0.3 s,
    // the clip's length. The exit to "Idle" then leaves the state ready for the next pop.
    const AnimationCurve grow({{0, 0.2f}, {0.15f, 1.4f}, {0.3f, 0}});
    clip->SetCurve("Splash", "Transform", "localScale.x", grow);
    clip->SetCurve("Splash", "Transform", "localScale.y", grow);
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Bubble";
    controller->AddState("Idle");
    controller->AddState(Bubble::kPopState, clip).AddExitTransition("Idle");
    controller->defaultState = "Idle";
    return controller;
}

}  // namespace

GameObject* BuildBongBong() {
    BuildScope build;

    // Toy object: the quota by time, the relax gauge, registered when it is made
    auto* root = GameObject::Create("BongBong");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    root->AddComponent<BongBongControl>();

    // Backdrop
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_teal", {5.7f, 10.1f}, -10);

    // Walls at the sides and the top keep the rising bubbles in view; a floor far below
    // catches anything should the gravity turn
    auto* walls = GameObject::Create("Walls", root->transform());
    // Each wall's centre is set half a thickness outwards so that its inner face lies on the edge
    // of the view: -2.85 - 0.5 = -3.35 here, with the face at -2.85.
    AddWall("Left", walls->transform(), {-kHalfWidth - kWall / 2, 0}, {kWall, 20});
    AddWall("Right", walls->transform(), {kHalfWidth + kWall / 2, 0}, {kWall, 20});
    AddWall("Top", walls->transform(), {0, kTop + kWall / 2}, {2 * kHalfWidth + 2 * kWall, kWall});
    // The floor's upper face is at -9, below the respawn height of -6, so a returning bubble
    // starts above it. The side walls reach from 10 to -10 and so enclose that space too.
    AddWall("Floor", walls->transform(), {0, -9.5f}, {2 * kHalfWidth + 2 * kWall, kWall});

    // Bubbles: light bodies that float up slowly, each dissolving on its own
    auto dissolve = Material::Create(std::string(kShaderDissolve));
    const std::vector<std::shared_ptr<AudioClip>> pops = {AudioClip::Create("BongBong_Pop0", 0.25f, 1200),
                                                          AudioClip::Create("BongBong_Pop1", 0.25f, 1450),
                                                          AudioClip::Create("BongBong_Pop2", 0.25f, 1000)};
    for (size_t i = 0; i < kBubbles.size(); ++i) {
        const BubbleShape& shape = kBubbles[i];
        auto* bubble = GameObject::Create("Bubble" + std::to_string(i), root->transform());
        bubble->transform()->localPosition = {shape.at.x, shape.at.y, 0};
        auto* picture = AddPicture(bubble, "bubble_white", {shape.size, shape.size}, 1);
        picture->color = {0.85f, 0.95f, 1, 0.85f};
        picture->SetSharedMaterial(dissolve);
        auto* splash = GameObject::Create("Splash", bubble->transform());
        // Scale 0 in x and y keeps the ring unseen until the pop clip drives those two axes; z is
        // not animated and stays 1.
        splash->transform()->localScale = {0, 0, 1};
        AddPicture(splash, "ring_white", {shape.size, shape.size}, 2);
        auto* body = bubble->AddComponent<Rigidbody2D>();
        // The negative scale turns gravity into lift, and the drag below holds the rise to a slow,
        // steady speed.
        body->SetGravityScale(-0.04f);
        body->SetDrag(1.5f);
        body->SetMass(0.05f);
        // Knocks against walls and other bubbles push the picture about but do not spin it.
        body->SetFreezeRotation(true);
        body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        bubble->AddComponent<CircleCollider2D>()->SetRadius(shape.size / 2);
        bubble->AddComponent<Animator>()->runtimeAnimatorController = PopAnimation();
        // Added after the parts it looks up on its own object: the renderer and Animator in Awake,
        // the collider in Start.
        auto* soap = bubble->AddComponent<Bubble>();
        soap->velocitaAnimazione = shape.speed;
        soap->tempoAnimazione = 0.6f;
        soap->suoni = pops;
        soap->indice = static_cast<int>(i);
    }

    // Canvas and relax gauge
    auto* canvas = ui::ToyCanvas("BongBongCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    return root;
}

}  // namespace game
