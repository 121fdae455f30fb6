/*
 * Builds the fidget cube toy in code and returns its root. The root carries the components, a
 * tilted pivot holds the body and six faces of parts, and a canvas holds the gauge, item row and
 * offer. Input flows one way: a Touchable on each part calls a listener, which forwards to the
 * single FidgetCube, or to CameraOrbit for drags on the body and backdrop. FidgetCube is handed
 * the transforms, colliders, sounds and textures it works on, so a part added here needs both its
 * listeners and its field set. Item index i means the same entry in the looks, textures, buttons
 * and locks.
 */
#include "game/toys/Fidgetcube/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture2D.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/Touchable.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/Fidgetcube/CameraOrbit.h"
#include "game/toys/Fidgetcube/FidgetCube.h"

namespace game {

using namespace engine;

namespace {

// The colours a and b are the two tones passed to Checker; art is used for both the item row and
// the offer popup.
struct CubeLook {
    std::string art;  // the item icon
    Color a;
    Color b;
};
// The position in this list is the item id: textures, icons and the index passed to InitItem all
// follow it, so reordering rows changes which item an id stands for.
const std::vector<CubeLook> kLooks = {{"square_sky", {0.55f, 0.8f, 1, 1}, {0.4f, 0.65f, 0.95f, 1}},
                                      {"square_pink", {1, 0.6f, 0.75f, 1}, {0.95f, 0.45f, 0.6f, 1}},
                                      {"square_lime", {0.6f, 0.9f, 0.2f, 1}, {0.45f, 0.75f, 0.15f, 1}},
                                      {"square_purple", {0.65f, 0.4f, 0.85f, 1}, {0.5f, 0.3f, 0.75f, 1}}};

// Face offsets and the body's scale both derive from this, but the parts on the faces use fixed
// sizes and positions and would not grow with it.
constexpr float kHalf = 1.2f;          // half the cube's edge
const Vector3 kStartTurn{-22, 32, 0};  // three faces towards the camera
const Color kGadget{0.2f, 0.22f, 0.28f, 1};
const Color kAccent{1, 0.55f, 0.1f, 1};
const Color kLight{0.95f, 0.95f, 0.97f, 1};

// A two-tone checker, so the chosen texture reads on every face.
std::shared_ptr<Texture2D> Checker(const Color& a, const Color& b) {
    auto tex = Texture2D::Create(8, 8);
    // Halving the coordinates gives squares of 2 by 2 pixels, four along each side. Pixel (3, 0)
    // gives 1 + 0, odd, so it takes a; pixel (3, 2) gives 1 + 1, even, so it takes b.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, ((x / 2) + (y / 2)) % 2 ? a : b);
    tex->Apply();
    return tex;
}

// Position, turn and scale are all local to the parent, so a part on a face is laid out in that
// face's axes. Touch colliders and listeners are left to the caller.
GameObject* Piece(PrimitiveType type, const std::string& name, Transform* parent, const Vector3& at,
                  const Vector3& scale, const Color& color, const Quaternion& turn = Quaternion(1, 0, 0, 0)) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localRotation = turn;
    go->transform()->localScale = scale;
    world::Paint(go, color);
    return go;
}

// One face: its local +y is the face's outward normal, x and z lie on the face.
Transform* Face(const std::string& name, Transform* cube, const Vector3& normal) {
    // The normal must have length 1, because it is also the direction scaled by kHalf: {0, 0, -1}
    // puts the face at z = -1.2. A positive local y then stands out of the cube. For the bottom
    // face the two directions are opposite, so the arguments alone do not fix the axis of the half
    // turn, nor how x and z lie there.
    auto* face = GameObject::Create(name, cube);
    face->transform()->localPosition = normal * kHalf;
    face->transform()->localRotation = FromToRotation({0, 1, 0}, normal);
    return face->transform();
}

// Adds world-space touch input with every layer bit set, and returns the component so the caller
// can attach its listeners.
Touchable* Touch(GameObject* go) {
    auto* touch = go->AddComponent<Touchable>();
    touch->tipoInput = Touchable::TipoInput::World;
    touch->layerMask = ~0;
    return touch;
}

// Prepares the source without starting it; the caller stores the returned pointer in FidgetCube,
// which then has the source to control.
AudioSource* Loop(GameObject* go, const std::shared_ptr<AudioClip>& clip) {
    auto* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->SetVolume(0);  // silent until a finger moves on the part
    return source;
}

}  // namespace

// The order matters: the components come first because the listeners capture handles to them, and
// the locks are handed over only after the item row that makes them exists.
GameObject* BuildFidgetcube() {
    // Lives until the function returns, so it spans the creation of every object and component
    // below.
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("FIDGETCUBE");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_FIDCUBE";
    picker->beginOnStart = false;  // the cube begins it once its handler is set
    auto* toy = root->AddComponent<FidgetCube>();
    // Listeners copy this handle rather than the raw pointer, and test it before every call.
    Ref<FidgetCube> cube(toy);
    toy->picker = picker;
    toy->velocitaRotazioneSferaY = 60000;
    toy->velocitaRotazioneSferaX = 60000;
    toy->velocitaInterruttore = 0.35f;
    toy->velocitaIngranaggio = 60000;

    // Light: the main camera looks at the cube at the origin
    world::Sun(root->transform(), {35, 25, 0});

    // Cube: one shared material carries the item texture
    toy->materialeFid = Material::Create("Standard", Color::White());
    toy->materialeFid->name = "materialeFid";
    // Pushed in kLooks order, so texture i belongs to item i. The material starts plain white; no
    // texture is set on it here.
    for (const CubeLook& look : kLooks) toy->texture2Ds.push_back(Checker(look.a, look.b));
    auto* pivot = GameObject::Create("Cube", root->transform());
    // The tilt sits on the pivot, so the body and all six faces share it, while the light and the
    // backdrop hang on the root and stay still when the cube turns.
    pivot->transform()->localRotation = Euler(kStartTurn);
    Transform* c = pivot->transform();
    GameObject* body = CreatePrimitive(PrimitiveType::Cube, "Body", c);
    // The body is a sibling of the faces, not their parent; otherwise its scale of 2.4 would
    // stretch every part placed on them.
    body->transform()->localScale = {2 * kHalf, 2 * kHalf, 2 * kHalf};
    body->GetComponent<MeshRenderer>()->SetSharedMaterial(toy->materialeFid);
    body->AddComponent<BoxCollider>();

    // View: a drag on the cube's body or on empty space turns the cube
    auto* orbit = root->AddComponent<CameraOrbit>();
    Ref<CameraOrbit> view(orbit);
    // Both axes are the same pivot, so turns about either one add up on a single transform.
    orbit->asseX = c;
    orbit->asseY = c;
    orbit->velocitaRotazioneY = 12000;
    orbit->velocitaRotazioneX = 12000;
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    // The front face looks along -z, so z = 6 lies behind the cube. A corner is about 2.08 from
    // the centre (1.2 times the root of 3), so no turn brings the cube into the backdrop. It has a
    // collider but no renderer, so it catches drags without being drawn.
    backdrop->transform()->localPosition = {0, 0, 6};
    backdrop->AddComponent<BoxCollider>()->size = {40, 40, 0.1f};
    for (GameObject* go : {body, backdrop})
        Touch(go)->onDrag.AddSceneListener([view](const Tocco& t) {
            if (view) view->Gira(t);
        });

    // Push buttons: five on the front face, each sinks into it on a press
    const auto click = AudioClip::Create("Fidgetcube_Button", 0.06f, 1100);
    toy->suonoBottone = click;
    Transform* front = Face("FaceButtons", c, {0, 0, -1});
    // Coordinates are x and z on the face: three in one row, two in the other, centred on the
    // gaps. The loop indexes this list unchecked, so it needs at least kButtons entries.
    const std::vector<Vector3> buttonAt = {
        {-0.6f, 0, -0.45f}, {0, 0, -0.45f}, {0.6f, 0, -0.45f}, {-0.3f, 0, 0.45f}, {0.3f, 0, 0.45f}};
    for (int k = 0; k < FidgetCube::kButtons; ++k) {
        GameObject* button = Piece(PrimitiveType::Cylinder, "Button" + std::to_string(k), front,
                                   buttonAt[static_cast<size_t>(k)] + Vector3(0, 0.1f, 0), {0.42f, 0.15f, 0.42f},
                                   k % 2 ? kAccent : kGadget);
        // The size is in the button's own scaled space: 2 times 0.15 gives a height of 0.3, and 1
        // times 0.42 the width. Centred 0.1 above the face, the box runs from -0.05 to 0.25, so
        // its lower end is sunk in the body.
        button->AddComponent<BoxCollider>()->size = {1, 2, 1};
        // The index is captured by value, so each button keeps its own k after the loop moves on.
        Touch(button)->onPress.AddSceneListener([cube, k](const Tocco&) {
            if (cube) cube->PremiBottone(k);
        });
        // Stored under the same k that the press passes on, so PremiBottone can find the button
        // that was touched.
        toy->buttons[static_cast<size_t>(k)] = button->transform();
    }

    // Switch: on the top face; its touch area follows the lever
    Transform* top = Face("FaceSwitch", c, {0, 1, 0});
    auto* sw = GameObject::Create("Switch", top);
    Piece(PrimitiveType::Cube, "Slot", sw->transform(), {0, 0.03f, 0}, {1.1f, 0.06f, 0.5f}, kGadget);
    // The lever is an object of its own inside the switch, so it can tilt without moving the slot
    // or the two touch areas.
    auto* lever = GameObject::Create("Lever", sw->transform());
    lever->transform()->localPosition = {0, 0.05f, 0};
    Piece(PrimitiveType::Cube, "Stick", lever->transform(), {0.3f, 0.25f, 0}, {0.2f, 0.5f, 0.3f}, kAccent,
          Euler({0, 0, -30}));
    toy->battat = lever->transform();
    auto* areaOn = sw->AddComponent<BoxCollider>();
    // This box spans x from -0.05 to 0.65, around the stick, which leans towards +x. The other one
    // spans -0.5 to 0.3, for the lever tipped the other way. Both belong to the one Touchable on
    // the switch, so a press on either runs the same listener.
    areaOn->center = {0.3f, 0.3f, 0};
    areaOn->size = {0.7f, 0.6f, 0.6f};
    auto* areaOff = sw->AddComponent<BoxCollider>();
    areaOff->center = {-0.1f, 0.3f, 0};
    areaOff->size = {0.8f, 0.6f, 0.6f};
    areaOff->SetEnabled(false);  // the switch starts on
    toy->boxColliderInterruttoreGiu = areaOn;
    toy->boxColliderInterruttoreSu = areaOff;
    toy->suonoInterrutore = AudioClip::Create("Fidgetcube_Switch", 0.08f, 600);
    Touch(sw)->onPress.AddSceneListener([cube](const Tocco&) {
        if (cube) cube->AzionaInterruttore();
    });

    // Joystick: on the right face; the stick leans towards the finger
    Transform* right = Face("FaceJoystick", c, {1, 0, 0});
    auto* base = GameObject::Create("JoystickBase", right);
    base->transform()->localPosition = {0, 0.02f, 0};
    base->transform()->localRotation = LookRotation({0, 1, 0}, {0, 0, 1});  // forward out, up along the face
    // A cylinder's axis is its y, while the base's z points out of the face; the 90 degree turn
    // about x lays the ring flat on the face.
    Piece(PrimitiveType::Cylinder, "Ring", base->transform(), {0, 0, 0}, {1.1f, 0.02f, 1.1f}, kGadget,
          Euler({90, 0, 0}));
    toy->centroJoystick = base->transform();
    auto* stick = GameObject::Create("Joystick", right);
    stick->transform()->localPosition = {0, 0.06f, 0};
    // The stick is built along its own negative z, which points outwards once LookAt has aimed its
    // forward axis at the base.
    Piece(PrimitiveType::Capsule, "Shaft", stick->transform(), {0, 0, -0.3f}, {0.16f, 0.3f, 0.16f}, kLight,
          Euler({90, 0, 0}));
    Piece(PrimitiveType::Sphere, "Knob", stick->transform(), {0, 0, -0.62f}, {0.36f, 0.36f, 0.36f}, kAccent);
    auto* stickArea = stick->AddComponent<BoxCollider>();
    // Reaches from z = 0 to -0.8, which is exactly the far end of the knob: centre -0.62 plus a
    // radius of 0.18.
    stickArea->center = {0, 0, -0.4f};
    stickArea->size = {0.6f, 0.6f, 0.8f};
    // The stick sits at 0.06 and the base at 0.02 above the face, so the stick looks straight into
    // the cube. That 0.04 gap is needed: at equal positions there would be no direction to look
    // in. The call uses world positions, so both must already be parented and placed.
    stick->transform()->LookAt(base->transform()->position(), -base->transform()->up());
    toy->joystick = stick->transform();
    toy->audioSourceJoystick = Loop(stick, AudioClip::Create("Fidgetcube_Joystick", 0.5f, 220));
    {
        Touchable* touch = Touch(stick);
        // Keep and drag pass the touch on, as the stick needs the finger's position; enter and
        // release only mark the start and end.
        touch->onEnter.AddSceneListener([cube](const Tocco&) {
            if (cube) cube->EntraJoystick();
        });
        touch->onKeep.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->KeepJoystick(t);
        });
        touch->onDrag.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->GiraJoystick(t);
        });
        touch->onRelease.AddSceneListener([cube](const Tocco&) {
            if (cube) cube->LasciaJoystick();
        });
    }

    // Dial: on the left face; it points at the finger
    Transform* left = Face("FaceDial", c, {-1, 0, 0});
    auto* frame = GameObject::Create("DialFrame", left);
    // The disc below is centred at -0.05 with a half height of 0.05, so its top falls on this
    // origin.
    frame->transform()->localPosition = {0, 0.12f, 0};  // level with the dial's top, so angles lie on the face
    frame->transform()->localRotation = LookRotation({0, 1, 0}, {0, 0, 1});
    Piece(PrimitiveType::Cylinder, "Rim", frame->transform(), {0, 0, -0.08f}, {1.5f, 0.04f, 1.5f}, kGadget,
          Euler({90, 0, 0}));
    toy->centroGirello = frame->transform();
    // The dial is a child of the frame, so it starts at zero turn with its pointer along the
    // frame's y, and the frame stays fixed as the reference while the dial turns.
    auto* dial = GameObject::Create("Dial", frame->transform());
    Piece(PrimitiveType::Cylinder, "Disc", dial->transform(), {0, 0, -0.05f}, {1.2f, 0.05f, 1.2f}, kLight,
          Euler({90, 0, 0}));
    // Spans y from 0.1 to 0.6, ending at the disc's edge, and stands 0.01 proud of its top so that
    // it is not hidden in it.
    Piece(PrimitiveType::Cube, "Pointer", dial->transform(), {0, 0.35f, -0.01f}, {0.14f, 0.5f, 0.04f}, kAccent);
    dial->AddComponent<BoxCollider>()->size = {1.2f, 1.2f, 0.1f};
    dial->GetComponent<BoxCollider>()->center = {0, 0, -0.05f};
    toy->girello = dial->transform();
    toy->audioSourceGirello = Loop(dial, AudioClip::Create("Fidgetcube_Dial", 0.5f, 330));
    {
        Touchable* touch = Touch(dial);
        touch->onEnter.AddSceneListener([cube](const Tocco&) {
            if (cube) cube->EntraGirello();
        });
        touch->onKeep.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->KeepGirello(t);
        });
        touch->onDrag.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->GiraGirello(t);
        });
        touch->onRelease.AddSceneListener([cube](const Tocco&) {
            if (cube) cube->LasciaGirello();
        });
    }

    // Gears and ball: on the bottom face
    Transform* bottom = Face("FaceGears", c, {0, -1, 0});
    const auto ratchet = AudioClip::Create("Fidgetcube_Gear", 0.05f, 1400);
    toy->suonoIngranaggio = ratchet;
    for (int i = 0; i < 3; ++i) {
        auto* gear = GameObject::Create("Gear" + std::to_string(i), bottom);
        // The gears stand at x = -0.75, -0.43 and -0.11. Each touch box is 0.22 wide, which leaves
        // 0.1 between neighbours. Their centres lie on the face, so only half of each wheel shows.
        gear->transform()->localPosition = {-0.75f + 0.32f * static_cast<float>(i), 0, 0};
        Piece(PrimitiveType::Cylinder, "Wheel", gear->transform(), {0, 0, 0}, {0.6f, 0.1f, 0.6f}, kGadget,
              Euler({0, 0, 90}));
        for (int tooth = 0; tooth < 8; ++tooth) {
            const float a = 45.f * static_cast<float>(tooth);
            // The same turn places the tooth and orients it, so each one points away from the
            // axle. Tooth 2 has 90 degrees, which carries the offset (0, 0.32, 0) to (0, 0, 0.32).
            const Quaternion turn = Euler({a, 0, 0});
            Piece(PrimitiveType::Cube, "Tooth", gear->transform(), turn * Vector3(0, 0.32f, 0), {0.18f, 0.1f, 0.1f},
                  kAccent, turn);
        }
        gear->AddComponent<BoxCollider>()->size = {0.22f, 0.8f, 0.8f};
        Touchable* touch = Touch(gear);
        // Only the press carries the gear's index; the drag listener passes just the touch.
        touch->onPress.AddSceneListener([cube, i](const Tocco&) {
            if (cube) cube->PrendiIngranaggio(i);
        });
        touch->onDrag.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->GiraIngranaggio(t);
        });
        // Appended in loop order, so the list index equals the i given to PrendiIngranaggio.
        toy->ingranaggi.emplace_back(gear->transform());
    }
    auto* ball = GameObject::Create("Ball", bottom);
    ball->transform()->localPosition = {0.55f, 0, 0};
    // Two nested transforms let the ball keep its two turns apart, one on the outer object and one
    // on the inner. The collider stays on the outer one, next to the Touchable.
    auto* ballInner = GameObject::Create("BallInner", ball->transform());
    GameObject* sphere =
        Piece(PrimitiveType::Sphere, "Sphere", ballInner->transform(), {0, 0, 0}, {0.75f, 0.75f, 0.75f}, kLight);
    // The sphere gets a material of its own before the texture is set, because the next line
    // writes to whatever material the renderer shares.
    sphere->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard", Color::White()));
    sphere->GetComponent<MeshRenderer>()->sharedMaterial()->SetMainTexture(Checker(kAccent, kLight));
    ball->AddComponent<SphereCollider>()->radius = 0.38f;
    toy->sfera = ball->transform();
    toy->sferaY = ballInner->transform();
    toy->suonoSfera = AudioClip::Create("Fidgetcube_Ball", 0.12f, 180);
    {
        Touchable* touch = Touch(ball);
        touch->onDrag.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->GiraSfera(t);
        });
        // Release passes the touch here, unlike on the other parts, so GiraRele can use the
        // finger's last state.
        touch->onRelease.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->GiraRele(t);
        });
    }

    // Breathing pad: on the back face
    Transform* back = Face("FacePad", c, {0, 0, 1});
    // A flattened sphere centred on the face: half of its 0.25 height, 0.125, bulges out.
    GameObject* pad = Piece(PrimitiveType::Sphere, "Pad", back, {0, 0, 0}, {1.5f, 0.25f, 1.5f}, kLight);
    pad->AddComponent<BoxCollider>();
    toy->audioSourceBreathe = Loop(pad, AudioClip::Create("Fidgetcube_Breathe", 0.8f, 140));
    {
        Touchable* touch = Touch(pad);
        touch->onEnter.AddSceneListener([cube](const Tocco&) {
            if (cube) cube->EntraBreathe();
        });
        touch->onKeep.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->KeepBreathe(t);
        });
        touch->onDrag.AddSceneListener([cube](const Tocco& t) {
            if (cube) cube->Breathe(t);
        });
        touch->onRelease.AddSceneListener([cube](const Tocco&) {
            if (cube) cube->LasciaBreathe();
        });
    }

    // Canvas
    Canvas* canvas = ui::ToyCanvas("FidgetcubeCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Item buttons: one cube texture each
    std::vector<std::string> art;
    for (const CubeLook& look : kLooks) art.push_back(look.art);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 220}, 200, [cube](int i) {
        if (cube) cube->InitItem(i);
    });
    // The toy and the picker get the same lock objects, so hiding a lock through one list shows in
    // the other.
    toy->iconRewards = items.locks;
    picker->iconRewards = items.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
