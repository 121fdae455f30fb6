#include "game/toys/Virrus/Scene.h"

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/Virrus/AvoidVirus.h"
#include "game/toys/Virrus/PlayerVirusController.h"
#include "game/toys/Virrus/VirussMove.h"

namespace game {

using namespace engine;

namespace {

constexpr Vector3 kFieldCentre{0.25f, AvoidVirus::kSpawnY, -21.4f};  // the middle of the spawn area
constexpr float kViewHalfHeight = 20;

// A body that floats at the field's height: no gravity, no tipping, no rising or sinking.
Rigidbody* Floating(GameObject* go) {
    auto* body = go->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
    body->collisionDetectionMode = CollisionDetectionMode::Continuous;
    go->AddComponent<SphereCollider>();
    return body;
}

GameObject* Ball(const std::string& name, Transform* parent, Vector3 at, float size, const Color& color) {
    GameObject* go = CreatePrimitive(PrimitiveType::Sphere, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = {size, size, size};
    world::Paint(go, color);
    return go;
}

UIText* Label(const std::string& name, Component* parent, Vector2 anchor, Vector2 at, Vector2 size,
              const std::string& text, int fontSize) {
    return ui::AddLabel(ui::Box(name, parent, anchor, at, size), text, fontSize);
}

}  // namespace

GameObject* BuildVirrus() {
    BuildScope build;

    // Toy object
    auto* root = GameObject::Create("Virrus");
    auto* game = root->AddComponent<AvoidVirus>();
    world::Sun(root->transform(), {70, 20, 0});

    // Camera: straight down on the field, screen up along +z
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->localPosition = kFieldCentre + Vector3(0, 30, 0);
    camObject->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kViewHalfHeight;
    cam->depth = 1;
    cam->backgroundColor = {0.1f, 0.25f, 0.2f, 1};

    // Field: a picture only, no colliders, so nothing but a virus meets the character
    auto* field = GameObject::Create("Field", root->transform());
    field->transform()->localPosition = kFieldCentre - Vector3(0, 2, 0);
    field->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* grass = field->AddComponent<SpriteRenderer>();
    grass->sprite = ArtCatalogue::Get("rounded_green");
    grass->drawMode = SpriteDrawMode::Sliced;
    grass->size = {24, 42};
    grass->color = {0.55f, 0.8f, 0.55f, 1};
    grass->sortingOrder = -10;

    // Character: the object named "Player", dragged by the finger
    auto* player = Ball(PlayerVirusController::kName, root->transform(), kFieldCentre, 2.2f, {0.2f, 0.5f, 0.95f, 1});
    // Pushed by nothing: only the finger moves it.
    Floating(player)->constraints = RigidbodyConstraints::FreezeAll;
    Ball("Face", player->transform(), {0, 0.45f, 0.2f}, 0.3f, Color::White());
    auto* character = player->AddComponent<PlayerVirusController>();
    character->speedModifier = 0.02f;  // about a finger's movement: 1080 px span 22.5 units
    character->cam = cam;
    character->sound = AudioClip::Create("Virrus_Hit", 0.5f, 110);

    // Virus template: a spiky red ball, hidden until copied
    auto* virus = Ball("Virus", root->transform(), {0, AvoidVirus::kSpawnY, 0}, 1.6f, {0.85f, 0.15f, 0.2f, 1});
    Floating(virus);
    for (int i = 0; i < 6; ++i) {
        const float a = i * 60 * Mathf::Deg2Rad;
        Ball("Spike", virus->transform(), {0.55f * std::cos(a), 0.55f * std::sin(a), 0}, 0.25f, {1, 0.6f, 0.2f, 1});
    }
    virus->AddComponent<VirussMove>();
    virus->SetActive(false);
    game->virus = virus;

    // Canvas: the score, the game-over text and the restart button
    auto* canvas = ui::ToyCanvas("VirrusCanvas", root->transform());
    game->showScore = Label("Score", canvas, {0.5f, 1}, {0, -250}, {600, 120}, "0", 96);
    auto* over = Label("GameOver", canvas, {0.5f, 0.5f}, {0, 480}, {900, 150}, "GAME OVER", 110);
    over->color = {1, 0.85f, 0.3f, 1};
    game->text = over->gameObject();
    auto* restartRect = ui::Box("Restart", canvas, {0.5f, 0.5f}, {0, -560}, {480, 150});
    auto* restart = restartRect->gameObject()->AddComponent<Button>();
    restart->targetGraphic = ui::AddImage(restartRect, "button_green", true);
    Label("Label", restartRect, {0.5f, 0.5f}, {0, 0}, {480, 150}, "RESTART", 60);
    restart->onClick.AddSceneListener([target = Ref<AvoidVirus>(game)] {
        if (target) target->ReStart();
    });
    game->buttonRestart = restartRect->gameObject();

    return root;
}

}  // namespace game
