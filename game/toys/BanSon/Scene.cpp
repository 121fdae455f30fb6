#include "game/toys/BanSon/Scene.h"

#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"
#include "game/shell/InterfaceFeedback.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/BanSon/PaintThrowController.h"

namespace game {

using namespace engine;

namespace {

using ui::Box;

Image* AddImage(RectTransform* rt, const std::string& sprite, bool raycast = true) {
    return ui::AddImage(rt, sprite, raycast);
}

Button* AddButton(const std::string& name, Component* parent, const std::string& sprite, const std::string& text,
                  Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = Box(name, parent, anchor, pos, size);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = AddImage(rt, sprite);
    ui::AddLabel(Box("Label", rt, {0.5f, 0.5f}, {0, 0}, size), text, 36);
    return button;
}

// A wall background: a quad facing the camera just in front of the wall's face.
GameObject* Background(const std::string& name, Transform* wall, const Color& color) {
    GameObject* bg = CreatePrimitive(PrimitiveType::Quad, name, wall);
    bg->transform()->localPosition = {0, 0, -0.02f};
    bg->transform()->localScale = {12, 16, 1};
    bg->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Unlit", color));
    return bg;
}

// The colour wheel's face: wedges (triangles, apex at the centre) in the hue each picks
// when it turns under the pointer at the top. The pick is hue = z angle / 360, so hue
// grows clockwise from the top.
void AddWheelSegments(RectTransform* wheel, float radius) {
    constexpr int kSegments = 12;
    const float width = 2 * radius * std::sin(Mathf::PI / kSegments) * 1.08f;
    for (int i = 0; i < kSegments; ++i) {
        const float angle = -360.f * static_cast<float>(i) / kSegments;  // anticlockwise from the top
        const float rad = angle * Mathf::Deg2Rad;
        auto* wedge = Box("Segment" + std::to_string(i), wheel, {0.5f, 0.5f},
                          {-std::sin(rad) * radius / 2, std::cos(rad) * radius / 2}, {width, radius});
        wedge->transform()->SetLocalEulerAngles({0, 0, angle + 180});
        AddImage(wedge, "triangle_white", false)->color = Color::HSVToRGB(static_cast<float>(i) / kSegments, 1, 1);
    }
}

}  // namespace

GameObject* BuildBanSon() {
    BuildScope build;
    GameObject* toy = GameObject::Create("BANSON");

    // Camera: looks up the lane from behind the ball towards the wall
    auto* camObject = GameObject::Create("Camera", toy->transform());
    camObject->transform()->localPosition = {0, 1.5f, -30};
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->fieldOfView = 60;
    cam->backgroundColor = {0.85f, 0.87f, 0.9f, 1};

    // Wall: its face at z 0; splashes are parented here
    auto* wall = GameObject::Create("Wall", toy->transform());
    wall->transform()->localPosition = {0, 2, 0};
    auto* wallCollider = wall->AddComponent<BoxCollider>();
    wallCollider->size = {12, 16, 1};
    wallCollider->center = {0, 0, 0.5f};
    auto* controller = wall->AddComponent<PaintThrowController>();
    Ref<PaintThrowController> ctrl(controller);
    controller->cam = cam;

    // Backgrounds
    controller->Bg = Background("Bg", wall->transform(), {0.96f, 0.94f, 0.88f, 1});
    controller->BgTrans = Background("BgTrans", wall->transform(), {0.55f, 0.62f, 0.7f, 1});
    controller->BgTrans->SetActive(false);

    // Ball: one body reused for every throw; fast, so swept against the wall
    auto* ballObject = CreatePrimitive(PrimitiveType::Sphere, "Ball", toy->transform());
    ballObject->transform()->SetPosition(PaintThrowController::kBallSpawn);
    ballObject->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* ball = ballObject->AddComponent<Rigidbody>();
    ball->mass = 1;
    ball->useGravity = false;  // held in hand until thrown; the flight is the throw's own line
    ball->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    controller->colorBall = Material::Create("Standard", Color::White());
    controller->colorBall->name = "colorBall";
    ballObject->GetComponent<MeshRenderer>()->SetSharedMaterial(controller->colorBall);
    controller->ball = ball;

    // Splash template, copied at each hit
    auto* splash = GameObject::Create("Splash", toy->transform());
    auto* splashSprite = splash->AddComponent<SpriteRenderer>();
    splashSprite->sprite = ArtCatalogue::Get("circle_white");
    splashSprite->sortingOrder = controller->posZSplash;
    splash->SetActive(false);
    controller->Splash = splash;

    // Sounds
    controller->audioSwish = AudioClip::Create("Swish", 0.3f, 660);
    controller->audioSplash = AudioClip::Create("Splash", 0.4f, 220);

    // Interface
    Canvas* canvas = ui::ToyCanvas("Canvas", toy->transform());

    // Buttons
    Button* show = AddButton("BtnShowSelectColor", canvas, "circle_rainbow", "Color", {0, 0}, {120, 160}, {160, 160});
    show->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnClickShowSelectColor();
    });
    controller->BtnShowSelectColor = show->gameObject();
    Button* clear = AddButton("BtnClearSplash", canvas, "rounded_red", "Clear", {1, 0}, {-120, 160}, {180, 100});
    clear->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnClickClearSplash();
    });
    Button* bg = AddButton("BtnBackground", canvas, "rounded_blue", "Wall", {1, 0}, {-120, 290}, {180, 100});
    bg->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->HideSplash();
    });

    // Colour panel, above the wall and clear buttons: the two wheels turn together, the
    // pointer at the top marks the pick and the swatch shows it
    auto* panel = Box("panelSelectColor", canvas, {0.5f, 0}, {0, 760}, {1000, 700});
    AddImage(panel, "panel_white")->color = {1, 1, 1, 0.85f};
    auto* wheelBack = Box("ImgRotate", panel, {0.5f, 0.5f}, {0, 40}, {520, 520});
    AddImage(wheelBack, "ring_gray", false);
    auto* wheel = Box("ImgColorRotate", panel, {0.5f, 0.5f}, {0, 40}, {460, 460});
    AddImage(wheel, "circle_white", false);
    AddWheelSegments(wheel, 230);
    auto* pointer = Box("Pointer", panel, {0.5f, 0.5f}, {0, 40 + 270}, {60, 50});
    pointer->transform()->SetLocalEulerAngles({0, 0, 180});
    AddImage(pointer, "triangle_navy", false);
    auto* swatch = Box("ImgColorSelected", panel, {0.5f, 0.5f}, {0, 40}, {140, 140});
    Image* swatchImage = AddImage(swatch, "circle_white", false);
    swatchImage->color = Color::Red();  // hue 0: the wheel's start
    Button* hide = AddButton("BtnHideSelectColor", panel, "rounded_green", "OK", {0.5f, 0}, {0, 70}, {220, 100});
    hide->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnClickHideSelectColor();
    });
    controller->ImgRotate = wheelBack->gameObject();
    controller->ImgColorRotate = wheel->gameObject();
    controller->ImgColorSelected = swatchImage;
    controller->panelSelectColor = panel->gameObject();
    panel->gameObject()->SetActive(false);

    // Relax gauge, registered when the toy object is made
    BuildRelaxGauge(canvas, {0.5f, 1}, {0, kRelaxGaugeTop});

    // Button feedback and canvas fitting
    AddInterfaceFeedback(toy);

    return toy;
}

}  // namespace game
