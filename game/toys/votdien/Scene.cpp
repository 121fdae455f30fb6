/*
 * Builds the whole toy in code under one root object and returns that root. The controller is made
 * first, because the camera, the mosquito template and the score label are handed to it as they
 * come. The racket follows and gets the controller, its lamp, its sounds and the spark template.
 * In play the controller copies the mosquito, the racket copies the spark, and the canvas button
 * flips the racket on and off.
 */
#include "game/toys/votdien/Scene.h"

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/FingerFollow2D.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/votdien/ElectricRacket.h"
#include "game/toys/votdien/ElectricRacketController.h"
#include "game/toys/votdien/Mosquito.h"

namespace game {

using namespace engine;

namespace {

constexpr float kViewHalfHeight = 5;
// Half the width of a 1080 by 1920 portrait view: 5 * 1080 / 1920 = 2.8125.
constexpr float kViewHalfWidth = kViewHalfHeight * 1080.f / 1920.f;
constexpr float kMosquitoRadius = 0.3f;
// The walls stand clear of the edges by more than a mosquito, so none dies where it spawns.
constexpr float kWallGap = 1.2f;
constexpr float kWallThick = 1;
constexpr Vector2 kHeadSize{2.0f, 2.6f};

// The size goes into the sliced sprite's own size and not into localScale, which the mosquito
// needs for its mirroring.
SpriteRenderer* Picture(const std::string& name, Transform* parent, Vector3 pos, const std::string& art, Vector2 size,
                        int order) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = pos;
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

void Wall(const std::string& name, Transform* parent, Vector3 pos, Vector2 size) {
    auto* wall = GameObject::Create(name, parent);
    // Mosquito destroys itself on meeting this tag; the racket looks for another one and so
    // ignores walls.
    wall->tag = Mosquito::kWallTag;
    wall->transform()->localPosition = pos;
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
}

}  // namespace

GameObject* Buildvotdien() {
    BuildScope build;

    // Toy object: the controller and the relax gauge, registered when it is made
    auto* root = GameObject::Create("votdien");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* controller = root->AddComponent<ElectricRacketController>();

    // Orthographic camera centred on the origin
    auto* camObject = GameObject::Create("Camera", root->transform());
    // Centred in x and y because the controller takes the negated top right corner as the opposite
    // edges.
    camObject->transform()->localPosition = {0, 0, -10};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kViewHalfHeight;
    cam->depth = 1;
    cam->backgroundColor = {0.1f, 0.22f, 0.2f, 1};
    controller->cam = cam;

    // Walls beyond all four edges
    const float wx = kViewHalfWidth + kWallGap + kWallThick / 2, wy = kViewHalfHeight + kWallGap + kWallThick / 2;
    // The wall centres lie at wx = 2.8125 + 1.2 + 0.5 = 4.5125 and wy = 5 + 1.2 + 0.5 = 6.7, so
    // the inner faces stand 1.2 outside the view. The side walls are 14.4 high and the others
    // 10.025 wide; each pair reaches the outer faces of the other, which closes the corners.
    const Vector2 tall{kWallThick, 2 * wy + kWallThick}, wide{2 * wx + kWallThick, kWallThick};
    Wall("WallLeft", root->transform(), {-wx, 0, 0}, tall);
    Wall("WallRight", root->transform(), {wx, 0, 0}, tall);
    Wall("WallTop", root->transform(), {0, wy, 0}, wide);
    Wall("WallBottom", root->transform(), {0, -wy, 0}, wide);

    // Mosquito template: faces left, mirrored by the mosquito when it flies right
    auto* mosquitoPf = GameObject::Create("Mosquito", root->transform());
    mosquitoPf->tag = ElectricRacket::kMosquitoTag;
    mosquitoPf->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    mosquitoPf->AddComponent<CircleCollider2D>()->SetRadius(kMosquitoRadius);
    // Wing, nose and legs are children of this sprite, so the one sign change of its scale mirrors
    // them too: the nose moves from x -0.36 to 0.36.
    auto* look = Picture("Sprite", mosquitoPf->transform(), {0, 0, 0}, "circle_black", {0.5f, 0.26f}, 12);
    Picture("Wing", look->transform(), {0.08f, 0.2f, 0}, "circle_silver", {0.36f, 0.22f}, 11);
    Picture("Nose", look->transform(), {-0.36f, -0.02f, 0}, "rect_black", {0.28f, 0.04f}, 12);
    Picture("Legs", look->transform(), {0.05f, -0.2f, 0}, "rect_black", {0.36f, 0.04f}, 11);
    auto* mosquito = mosquitoPf->AddComponent<Mosquito>();
    mosquito->sprite = look;
    // The template itself stays inactive; Spawn activates each copy once its direction is set.
    mosquitoPf->SetActive(false);
    controller->mosquitoPf = mosquitoPf;

    // Racket: head with its electrified area, handle, lamp; moved by a finger
    auto* racket = GameObject::Create("Racket", root->transform());
    racket->transform()->localPosition = {0, -0.5f, 0};
    racket->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    // ElectricRacket looks this capsule up by type on its own object, so it has to stay on the
    // racket and not on a child.
    auto* area = racket->AddComponent<CapsuleCollider2D>();
    area->SetSize(kHeadSize);
    area->SetIsTrigger(true);
    Picture("Frame", racket->transform(), {0, 0, 0}, "rounded_yellow", kHeadSize + Vector2{0.2f, 0.2f}, 1);
    Picture("Net", racket->transform(), {0, 0, 0}, "rounded_teal", kHeadSize - Vector2{0.1f, 0.1f}, 2);
    // Five wires each way, at x from -0.7 to 0.7 and y from -0.9 to 0.9, which keeps them inside
    // the 1.9 by 2.5 net.
    for (int i = -2; i <= 2; ++i) {
        Picture("Wire", racket->transform(), {0.35f * static_cast<float>(i), 0, 0}, "rect_silver", {0.03f, 2.3f}, 3);
        Picture("Wire", racket->transform(), {0, 0.45f * static_cast<float>(i), 0}, "rect_silver", {1.7f, 0.03f}, 3);
    }
    Picture("Handle", racket->transform(), {0, -2.4f, 0}, "rounded_blue", {0.5f, 2.2f}, 1);
    auto* lamp = Picture("Lamp", racket->transform(), {0, -1.9f, 0}, "circle_white", {0.3f, 0.3f}, 2);
    auto* electric = racket->AddComponent<ElectricRacket>();
    electric->elControl = controller;
    electric->onOffState = lamp;
    // A kill plays one of these three at random. The cast to int keeps the decimals of a float out
    // of the name, giving Votdien_Zap1200.
    for (float hz : {1200.f, 1500.f, 1800.f})
        electric->audioClips.push_back(
            AudioClip::Create("Votdien_Zap" + std::to_string(static_cast<int>(hz)), 0.25f, hz));
    racket->AddComponent<FingerFollow2D>()->cam = cam;

    // Spark template
    auto* spark = GameObject::Create("FxBoom", root->transform());
    // Orders 20 and 21 put the spark in front of the mosquito's 11 and 12.
    Picture("Flash", spark->transform(), {0, 0, 0}, "star_yellow", {1.1f, 1.1f}, 20);
    Picture("Core", spark->transform(), {0, 0, 0}, "star_white", {0.55f, 0.55f}, 21);
    spark->SetActive(false);
    electric->fxBoom = spark;

    // Canvas: relax gauge, the score and the racket's switch
    auto* canvas = ui::ToyCanvas("VotdienCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, kRelaxGaugeTop}, {700, 60}));
    auto* score = ui::AddLabel(ui::Box("Score", canvas, {0.5f, 1}, {0, -420}, {600, 140}), "0", 110);
    controller->txtScore = score;
    auto* button = ui::LabelButton("Switch", canvas, {1, 0}, {-200, 200}, {260, 140}, "button_red", "ON/OFF", 52);
    // The listener holds a Ref and tests it, so a click does nothing once the racket is gone.
    button->onClick.AddSceneListener([target = Ref<ElectricRacket>(electric)] {
        if (target) target->OnSet();
    });

    return root;
}

}  // namespace game
