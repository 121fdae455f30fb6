/*
 * Builds the spinner toy under one root object and returns that root. The body, its hub and the
 * canvas are made in turn and wired together: Spinner gets the sound source, the sprites, the
 * picker and the lock icons, CenterSpinner reads its speed from Spinner, and ModelOfferControl
 * takes the popup's parts. An item's index ties these together, since the art list, the sprites,
 * the locks and the click handlers share one order. The build order counts, as later steps copy
 * lists that earlier ones fill.
 */
#include "game/toys/Spin/Scene.h"
#include "game/shell/InterfaceFeedback.h"
#include "game/toolkit/UiBuild.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toys/Spin/CenterSpinner.h"
#include "game/toys/Spin/Spinner.h"

namespace game {

using namespace engine;

namespace {

constexpr int kSpinnerLayer = 8;
constexpr int kHubLayer = 9;
// The position here is the item id passed to Spinner::InitItem and used to index the sprites, so
// reordering the list changes which picture an id means.
const std::vector<std::string> kSpinnerArt = {"triangle_red_300", "star_blue_300", "triangle_gold_300",
                                              "star_green_300"};

using ui::Box;

Image* AddImage(RectTransform* rt, const std::string& art, bool raycast = false) { return ui::AddImage(rt, art, raycast); }

Button* AddButton(const std::string& name, Component* parent, const std::string& art, Vector2 anchor, Vector2 pos,
                  Vector2 size) {
    auto* rt = Box(name, parent, anchor, pos, size);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = AddImage(rt, art, true);
    return button;
}

// The spinner turns about its pivot, where the hub sits: a triangle's middle is a third
// of the way up from its base, not the middle of its box. The shared art stays as it is.
std::shared_ptr<Sprite> Centred(const std::string& art) {
    auto sprite = std::make_shared<Sprite>(*ArtCatalogue::Get(art));
    if (sprite->shape == SpriteShape::Triangle) sprite->pivot = {0.5f, 1.f / 3.f};
    return sprite;
}

}  // namespace

GameObject* BuildSpin() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("Spin");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_SPIN";
    picker->beginOnStart = false;  // the spinner begins it once its handler is set

    // Spinner: the picture, the grab collider and the spinning sound
    auto* body = GameObject::Create("Spinner", root->transform());
    body->transform()->localPosition = {0, 0.6f, 0};
    body->layer = kSpinnerLayer;
    auto* picture = body->AddComponent<SpriteRenderer>();
    body->AddComponent<SphereCollider>()->radius = 1.5f;
    auto* sound = body->AddComponent<AudioSource>();
    sound->clip = AudioClip::Create("spinner_loop", 1.2f, 180);
    sound->loop = true;
    sound->playOnAwake = false;
    sound->SetVolume(0);
    auto* spinner = body->AddComponent<Spinner>();
    spinner->spinner = body->transform();
    spinner->myAudio = sound;
    // The ray mask has one bit per layer. The hub's small sphere sits inside the spinner's larger
    // one, so separate layers let Spinner's ray and CenterSpinner's ray each find their own
    // collider.
    spinner->layerMask = 1 << kSpinnerLayer;
    spinner->sogliaToccato = 0.3f;
    // Together with coefficenteFrenata this sets the longest spin: from 30 degrees a frame, braked
    // by 3 each second, it takes about 10 seconds to stop.
    spinner->clampInerzia = 30;
    spinner->modificatoreInerzia = 1;
    spinner->coefficenteFrenata = 3;
    spinner->picker = picker;
    // One sprite per id, in the order of kSpinnerArt. The offer's iconModels is copied from this
    // list further down, so it must be filled first.
    for (const std::string& art : kSpinnerArt) spinner->sprites.push_back(Centred(art));
    picture->sprite = spinner->sprites[0];

    // Hub: pulses under a finger while the spinner turns fast
    auto* hub = GameObject::Create("Hub", body->transform());
    hub->layer = kHubLayer;
    auto* hubPicture = hub->AddComponent<SpriteRenderer>();
    hubPicture->sprite = ArtCatalogue::Get("circle_white_70");
    hubPicture->sortingOrder = 1;
    hub->AddComponent<SphereCollider>()->radius = 0.35f;
    auto* center = hub->AddComponent<CenterSpinner>();
    center->spinner = spinner;
    center->layerMask = 1 << kHubLayer;
    center->thresholdTimer = 0.15f;

    // Canvas
    Canvas* canvas = ui::ToyCanvas("SpinCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, Box("Relax", canvas, {0.5f, 1}, {0, kRelaxGaugeTop}, {700, 60}));

    // Item buttons: icon (0), frame (1), lock (2)
    auto* items = Box("Items", canvas, {0.5f, 0}, {0, 220}, {1000, 220});
    const float spacing = 240;
    // Centres the row on its parent: four items 240 apart start at -240 * 3 / 2 = -360, which puts
    // them at -360, -120, 120 and 360.
    const float first = -spacing * (static_cast<float>(kSpinnerArt.size()) - 1) / 2;
    for (int i = 0; i < static_cast<int>(kSpinnerArt.size()); ++i) {
        auto* button = AddButton("Item" + std::to_string(i), items, "rounded_white", {0.5f, 0.5f},
                                 {first + spacing * static_cast<float>(i), 0}, {200, 200});
        AddImage(Box("Icon", button, {0.5f, 0.5f}, {0, 0}, {160, 160}), kSpinnerArt[i]);
        AddImage(Box("Frame", button, {0.5f, 0.5f}, {0, 0}, {210, 210}), "ring_white");
        auto* lock = Box("Lock", button, {1, 1}, {-30, -30}, {70, 70});
        AddImage(lock, "square_gray");
        // Added in loop order, so the lock at index i belongs to item i.
        spinner->iconRewards.emplace_back(lock->gameObject());
        // The click comes long after the loop has ended, so i is captured by value, and the Ref is
        // tested in case the spinner is gone by then.
        button->onClick.AddSceneListener([spinner = Ref<Spinner>(spinner), i] {
            if (spinner) spinner->InitItem(i);
        });
    }
    // Has to follow the loop that fills the list. Spinner::Start hands the picker the same list
    // again just before Begin.
    picker->iconRewards = spinner->iconRewards;

    // Item offer: a hidden popup with the offered spinner, watch and close
    auto* panel = Box("OfferPanel", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // The tint leaves the black at 60 percent, so the toy shows dimly behind the popup.
    AddImage(panel, "rect_black", true)->color = {1, 1, 1, 0.6f};
    auto* pos = Box("PopupPos", panel, {0.5f, 0.5f}, {0, 0}, {800, 900});
    AddImage(pos, "panel_cream", true);
    offer->offerPanel = panel->gameObject();
    offer->popupPosNew = pos;
    offer->iconOffer = AddImage(Box("IconOffer", pos, {0.5f, 0.5f}, {0, 100}, {300, 300}), kSpinnerArt[0]);
    offer->iconModels = spinner->sprites;
    offer->btnWatch = AddButton("Watch", pos, "button_green", {0.5f, 0}, {0, 130}, {420, 140});
    auto* close = AddButton("Close", pos, "circle_red", {1, 1}, {-50, -50}, {90, 90});
    close->onClick.AddSceneListener(
        [offer = Ref<ModelOfferControl>(offer), panel = Ref<GameObject>(panel->gameObject())] {
            // The offer is told of the close first, then the panel is hidden; each Ref is tested
            // by itself, so losing one doesn't skip the other.
            if (offer) offer->OnClickCloseOffer();
            if (panel) panel->SetActive(false);
        });
    panel->gameObject()->SetActive(false);

    // Button feedback and canvas fitting
    AddInterfaceFeedback(root);

    return root;
}

}  // namespace game
