#include "game/toys/Casau/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/Touchable.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/Casau/CrocodileController.h"
#include "game/toys/Casau/ModelCrocodile.h"
#include "game/toys/Casau/ToothCrocodile.h"

namespace game {

using namespace engine;

namespace {

struct CrocLook {
    std::string art;  // the item icon
    Color skin;
    Color teeth;
};
const std::vector<CrocLook> kCrocs = {{"circle_green", {0.2f, 0.65f, 0.25f, 1}, {1, 1, 0.96f, 1}},
                                      {"circle_blue", {0.25f, 0.45f, 0.9f, 1}, {1, 0.97f, 0.8f, 1}},
                                      {"circle_purple", {0.6f, 0.3f, 0.8f, 1}, {0.95f, 0.95f, 1, 1}}};

// The jaw is modelled snout along +z with its hinge at the back; the body leans it
// towards the main camera so the teeth face the player, snout down the screen.
constexpr float kJawWidth = 2.6f;
constexpr float kJawLength = 3.6f;
constexpr float kJawThick = 0.4f;
const Vector3 kLean{50, 180, 0};

// Ten teeth round the rim: three down each side, four across the snout.
const std::vector<Vector3> kTeeth = {{-1.05f, 0, -0.4f}, {-1.05f, 0, 0.3f}, {-1.05f, 0, 1.0f}, {-0.9f, 0, 1.55f},
                                     {-0.3f, 0, 1.55f},  {0.3f, 0, 1.55f},  {0.9f, 0, 1.55f},  {1.05f, 0, 1.0f},
                                     {1.05f, 0, 0.3f},   {1.05f, 0, -0.4f}};

GameObject* Piece(PrimitiveType type, const std::string& name, Transform* parent, const Vector3& at,
                  const Vector3& scale, const Color& color) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = scale;
    world::Paint(go, color);
    return go;
}

// One crocodile: body (turned by the finger) with its lower jaw, teeth and upper jaw,
// and its own reset button.
GameObject* Crocodile(const std::string& name, Transform* parent, const CrocLook& look,
                      const std::shared_ptr<AudioClip>& click, const std::shared_ptr<AudioClip>& bite) {
    auto* croc = GameObject::Create(name, parent);
    auto* model = croc->AddComponent<ModelCrocodile>();
    model->clipHeadDrop = bite;

    // Body: the first child, turned by the finger
    auto* body = GameObject::Create("Body", croc->transform());
    body->transform()->localRotation = Euler(kLean);
    Piece(PrimitiveType::Cube, "LowerJaw", body->transform(), {0, -kJawThick / 2, 0},
          {kJawWidth, kJawThick, kJawLength}, look.skin);
    Piece(PrimitiveType::Cube, "Mouth", body->transform(), {0, 0.01f, 0.1f},
          {kJawWidth - 0.5f, 0.02f, kJawLength - 0.6f}, {0.95f, 0.45f, 0.5f, 1});
    Piece(PrimitiveType::Cube, "Tongue", body->transform(), {0, 0.05f, -0.2f}, {0.9f, 0.06f, 1.6f},
          {0.85f, 0.2f, 0.3f, 1});

    // Teeth
    for (size_t i = 0; i < kTeeth.size(); ++i) {
        GameObject* tooth = Piece(PrimitiveType::Cube, "Tooth" + std::to_string(i), body->transform(),
                                  kTeeth[i] + Vector3(0, 0.22f, 0), {0.34f, 0.44f, 0.34f}, look.teeth);
        tooth->AddComponent<BoxCollider>();
        auto* t = tooth->AddComponent<ToothCrocodile>();
        t->yDeep = -0.3f;
        t->modelCrocodile = model;
        t->clickClip = click;
        model->toothCrocodiles.emplace_back(t);
    }

    // Upper jaw: hinged at the back of the mouth, opened when the copy starts
    auto* head = GameObject::Create("Head", body->transform());
    head->transform()->localPosition = {0, 0.05f, -kJawLength / 2};
    Piece(PrimitiveType::Cube, "UpperJaw", head->transform(), {0, kJawThick / 2 + 0.02f, kJawLength / 2},
          {kJawWidth, kJawThick, kJawLength}, look.skin);
    Piece(PrimitiveType::Cube, "Palate", head->transform(), {0, 0.01f, kJawLength / 2 + 0.1f},
          {kJawWidth - 0.5f, 0.02f, kJawLength - 0.6f}, {0.95f, 0.45f, 0.5f, 1});
    Piece(PrimitiveType::Sphere, "EyeLeft", head->transform(), {-0.75f, kJawThick + 0.2f, 0.35f}, {0.55f, 0.55f, 0.55f},
          {1, 1, 1, 1});
    Piece(PrimitiveType::Sphere, "EyeRight", head->transform(), {0.75f, kJawThick + 0.2f, 0.35f}, {0.55f, 0.55f, 0.55f},
          {1, 1, 1, 1});
    model->Head = head->transform();

    // Reset button: shown once the game is over
    Canvas* canvas = ui::ToyCanvas("ResetCanvas", croc->transform());
    RectTransform* reset = ui::Box("BtnReset", canvas, {0.5f, 1}, {0, -460}, {460, 150});
    ui::AddImage(reset, "button_orange", true);
    reset->gameObject()->AddComponent<Button>()->onClick.AddSceneListener([] {
        if (auto* ctrl = CrocodileController::Instance()) ctrl->InitGame();
    });
    ui::AddLabel(ui::Box("Label", reset, {0.5f, 0.5f}, {0, 0}, {460, 150}), "NEW GAME", 60);
    model->btnReset = reset->gameObject();
    return croc;
}

}  // namespace

GameObject* BuildCasau() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("CASAU");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_CASAU";
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* toy = root->AddComponent<CrocodileController>();
    Ref<CrocodileController> ctrl(toy);
    toy->picker = picker;
    toy->velocitaRotazioneY = 3000;
    toy->velocitaRotazioneX = 1500;

    // Light: the main camera looks at the crocodile at the origin
    world::Sun(root->transform(), {30, 20, 0});

    // Crocodiles, one per item: hidden models, copied into play when chosen
    const auto click = AudioClip::Create("Casau_Click", 0.08f, 900);
    const auto bite = AudioClip::Create("Casau_Bite", 0.3f, 160);
    for (size_t i = 0; i < kCrocs.size(); ++i) {
        GameObject* croc = Crocodile("Crocodile" + std::to_string(i), root->transform(), kCrocs[i], click, bite);
        croc->SetActive(false);
        toy->modelCrocodiles.emplace_back(croc);
    }

    // Finger: a drag anywhere turns the crocodile in play
    auto* touch = root->AddComponent<Touchable>();
    touch->tipoInput = Touchable::TipoInput::Screen;
    touch->onDrag.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl) ctrl->Rotate(t);
    });

    // Canvas
    Canvas* canvas = ui::ToyCanvas("CasauCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Item buttons: one crocodile each
    std::vector<std::string> art;
    for (const CrocLook& look : kCrocs) art.push_back(look.art);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 220}, 200, [ctrl](int i) {
        if (ctrl) ctrl->InitItem(i);
    });
    toy->iconRewards = items.locks;
    picker->iconRewards = items.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
