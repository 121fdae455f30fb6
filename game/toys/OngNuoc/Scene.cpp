/*
 * Builds the water valve toy and wires its parts into two chains. Turning the handle makes
 * ValveRotation set the volume of the Water sound, and WaterStream reads that volume back to size
 * the stream, so the sound source is the link between the two. An item button calls the
 * ValveController, which goes through the picker and ends by swapping the handle's sprite. The
 * order of kHandles is the item id in the sprites, buttons, locks and offer.
 */
#include "game/toys/OngNuoc/Scene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/OngNuoc/ValveController.h"
#include "game/toys/OngNuoc/ValveRotation.h"
#include "game/toys/OngNuoc/WaterStream.h"

namespace game {

using namespace engine;

namespace {

// The handle pictures, one per item.
const std::array<const char*, 4> kHandles = {"star_red", "heart_pink", "triangle_blue", "diamond_gold"};
// The plumbing hangs from this point: the spout, 1.4 high and centred 0.7 lower, runs from 1.6 to
// 0.2, which is where the stream starts.
constexpr Vector2 kValveAt{0, 1.6f};
constexpr float kHandleSize = 1.9f;

// Sliced mode lets size set the drawn extent whatever the art's own dimensions. The orders stack
// the scene: pipe and spout 0, stream 1, basin 2, handle 3, hub 4, so the stream's foot goes
// behind the basin.
SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

}  // namespace

GameObject* BuildOngNuoc() {
    BuildScope build;

    // Toy object: the items, the relax gauge and the item offer, registered when it is made
    auto* root = GameObject::Create("OngNuoc");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = ValveController::kModelEvent;
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* controller = root->AddComponent<ValveController>();
    controller->picker = picker;
    for (const char* art : kHandles) controller->sprites.push_back(ArtCatalogue::Get(art));

    // Backdrop, the wall pipe and the spout
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_cream", {5.7f, 10.1f}, -10);
    auto* pipe = GameObject::Create("Pipe", root->transform());
    pipe->transform()->localPosition = {-1.2f, kValveAt.y, 0};
    AddPicture(pipe, "rect_silver", {3.4f, 0.7f}, 0);
    auto* spout = GameObject::Create("Spout", root->transform());
    spout->transform()->localPosition = {0.6f, kValveAt.y - 0.7f, 0};
    AddPicture(spout, "rect_gray", {0.6f, 1.4f}, 0);
    auto* basin = GameObject::Create("Basin", root->transform());
    basin->transform()->localPosition = {0.6f, -2.3f, 0};
    AddPicture(basin, "rounded_silver", {3.6f, 1.1f}, 2);

    // Water: the looping sound, silent while closed, and its stream
    auto* water = GameObject::Create("Water", root->transform());
    auto* flow = water->AddComponent<AudioSource>();
    flow->clip = AudioClip::Create("OngNuoc_Water", 2, 180);
    flow->loop = true;
    // The loop runs from the start and opening the valve just raises its volume, so the sound
    // needs no restart.
    flow->playOnAwake = true;
    flow->SetVolume(0);
    // A private copy, because a new pivot set on the catalogue's own sprite could shift other
    // pictures that use rect_sky.
    auto streamArt = std::make_shared<Sprite>(*ArtCatalogue::Get("rect_sky"));
    streamArt->pivot = {0.5f, 1};  // hangs from the spout
    auto* stream = GameObject::Create("Stream", root->transform());
    stream->transform()->localPosition = {0.6f, kValveAt.y - 1.4f, 0};
    auto* streamPicture = stream->AddComponent<SpriteRenderer>();
    streamPicture->sprite = streamArt;
    streamPicture->drawMode = SpriteDrawMode::Sliced;
    streamPicture->sortingOrder = 1;
    streamPicture->color = {0.55f, 0.8f, 1, 0.9f};
    auto* running = stream->AddComponent<WaterStream>();
    running->water = flow;
    // Full length ends at 0.2 - 2.2 = -2.0, inside the basin, which covers -2.85 to -1.75.
    running->fullSize = {0.5f, 2.2f};

    // Valve handle: turned by the finger that lands on it, closed at the start
    auto* valve = GameObject::Create("Valve", root->transform());
    valve->transform()->localPosition = {kValveAt.x, kValveAt.y, 0};
    // Starts exactly on the closed stop; an angle of 0 would lie past it and pulse the device in
    // the first frame.
    valve->transform()->SetLocalEulerAngles({0, 0, ValveRotation::kClosed});
    AddPicture(valve, kHandles[0], {kHandleSize, kHandleSize}, 3);
    // The hub has its own renderer, so swapping the handle's picture leaves it in place.
    auto* hub = GameObject::Create("Hub", valve->transform());
    AddPicture(hub, "circle_gray", {0.45f, 0.45f}, 4);
    valve->AddComponent<CircleCollider2D>()->SetRadius(kHandleSize / 2);
    auto* rotation = valve->AddComponent<ValveRotation>();
    rotation->audios = water;
    controller->valves.emplace_back(valve);

    // Canvas: the relax gauge, the hint, the item buttons and the offer
    auto* canvas = ui::ToyCanvas("OngNuocCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));
    auto* hint = ui::Box("Tut", canvas, {0.5f, 1}, {0, -420}, {1000, 100});
    ui::AddLabel(ui::Box("Label", hint, {0.5f, 0.5f}, {0, 0}, {1000, 100}), "HOLD THE HANDLE, MOVE DOWN TO OPEN", 46);
    // Hidden until ValveRotation's Start shows it; the first turn hides it again.
    hint->gameObject()->SetActive(false);
    rotation->tut = hint->gameObject();

    std::vector<std::string> art(kHandles.begin(), kHandles.end());
    Ref<ValveController> ctrl(controller);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 220}, 190, [ctrl](int i) {
        if (ctrl) ctrl->InitValve(i);
    });
    // The controller's Start writes its own lock list over the picker's, so both get the same one
    // here.
    controller->iconRewards = items.locks;
    controller->items = items.cells;
    picker->iconRewards = items.locks;
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
