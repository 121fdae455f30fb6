#include "game/toys/DVD/Scene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/DVD/Dvd.h"

namespace game {

using namespace engine;

namespace {

// The main camera sees 10 units high on a 9:16 screen.
constexpr float kHalfWidth = 2.8125f;
constexpr float kHalfHeight = 5;
constexpr float kWallThickness = 1;
constexpr Vector2 kLogoSize{1.6f, 0.8f};
constexpr float kCanvasUnit = 0.01f;  // world units per logo canvas unit

void AddWall(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    auto* wall = GameObject::Create(name, parent);
    wall->transform()->localPosition = {centre.x, centre.y, 0};
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetFriction(0);
    box->SetBounciness(1);
}

}  // namespace

GameObject* BuildDVD() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("DVD");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();

    // Backdrop: light, so that even the black logo stands out
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    auto* back = backdrop->AddComponent<SpriteRenderer>();
    back->sprite = ArtCatalogue::Get("rect_cream");
    back->drawMode = SpriteDrawMode::Sliced;
    back->size = {2 * kHalfWidth, 2 * kHalfHeight};
    back->sortingOrder = -10;

    // Walls at the screen edges, just outside the view
    auto* walls = GameObject::Create("Walls", root->transform());
    const float w = kWallThickness;
    AddWall("Left", walls->transform(), {-kHalfWidth - w / 2, 0}, {w, 2 * kHalfHeight + 2 * w});
    AddWall("Right", walls->transform(), {kHalfWidth + w / 2, 0}, {w, 2 * kHalfHeight + 2 * w});
    AddWall("Bottom", walls->transform(), {0, -kHalfHeight - w / 2}, {2 * kHalfWidth + 2 * w, w});
    AddWall("Top", walls->transform(), {0, kHalfHeight + w / 2}, {2 * kHalfWidth + 2 * w, w});

    // Logo: a world-space picture on a bouncy, frictionless body that gravity ignores (slow
    // and walls a unit thick, so discrete steps do; a corner then meets both walls at once). With
    // this mass the push of 20000 over one step is a drift of 2 units per second on each axis.
    auto* logoCanvas = Canvas::Create("Logo", RenderMode::WorldSpace, root->transform());
    auto* logo = logoCanvas->gameObject();
    logo->transform()->localPosition = {0, 0.5f, 0};
    logo->transform()->localScale = {kCanvasUnit, kCanvasUnit, 1};
    logoCanvas->rectTransform()->SetSizeDelta(kLogoSize / kCanvasUnit);
    ui::AddImage(logoCanvas->rectTransform(), "rounded_white_160x80", false);
    auto* label = ui::AddLabel(ui::Box("Label", logoCanvas, {0.5f, 0.5f}, {0, 0}, kLogoSize / kCanvasUnit), "DVD", 50);
    label->fontStyle = UIText::FontStyle::Bold;
    auto* body = logo->AddComponent<Rigidbody2D>();
    body->SetMass(200);
    body->SetGravityScale(0);
    body->SetDrag(0);
    body->SetAngularDrag(0);
    body->SetFreezeRotation(true);
    auto* box = logo->AddComponent<BoxCollider2D>();
    box->SetSize(kLogoSize / kCanvasUnit);
    box->SetFriction(0);
    box->SetBounciness(1);
    auto* dvd = logo->AddComponent<Dvd>();
    dvd->sound = AudioClip::Create("DVD_Click", 0.08f, 1400);

    // Canvas and relax gauge
    auto* canvas = ui::ToyCanvas("DVDCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    return root;
}

}  // namespace game
