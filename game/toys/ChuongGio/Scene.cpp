/*
 * Builds the wind chime in code: a static beam, five tubes hinged below it, a backdrop and the
 * relax gauge, all under one root that is returned. The tube table drives the layout: the beam's
 * width and the tubes' positions, colliders, hinge anchors and knock clips come from it. The
 * beam's body has to exist before the tubes, because each hinge connects to it. The gauge is bound
 * to the CanvasProcessRelax component added to the root at the start.
 */
#include "game/toys/ChuongGio/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/ChuongGio/BambooManager.h"
#include "game/toys/ChuongGio/CanneBamboo.h"

namespace game {

using namespace engine;

namespace {

struct TubeShape {
    float length;
    float pitchHz;  // the knock's placeholder tone
};

// Side by side under the beam, a little apart, so a tilt swings them into each other.
const std::vector<TubeShape> kTubes = {{2.6f, 520}, {2.3f, 587}, {2.0f, 659}, {1.8f, 784}, {1.6f, 880}};
constexpr float kTubeWidth = 0.34f;
// Centre to centre: with tubes 0.34 wide this leaves a gap of 0.16 between neighbours at rest.
constexpr float kTubeSpacing = 0.5f;
constexpr float kBeamY = 1.8f;
constexpr float kCordLength = 0.3f;  // from the beam to a tube's top

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

}  // namespace

GameObject* BuildChuongGio() {
    BuildScope build;

    // Toy object: the tilt, the relax gauge, registered when it is made
    auto* root = GameObject::Create("ChuongGio");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    root->AddComponent<BambooManager>();

    // Backdrop
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_sky", {5.7f, 10.1f}, -10);

    // Beam: the static body the tubes hang from
    const float beamWidth = kTubeSpacing * static_cast<float>(kTubes.size()) + 0.6f;
    auto* beam = GameObject::Create("Beam", root->transform());
    beam->transform()->localPosition = {0, kBeamY, 0};
    AddPicture(beam, "rounded_brown", {beamWidth, 0.3f}, 2);
    auto* beamBody = beam->AddComponent<Rigidbody2D>();
    beamBody->SetBodyType(RigidbodyType2D::Static);
    beam->AddComponent<BoxCollider2D>()->SetSize({beamWidth, 0.3f});
    auto* hook = GameObject::Create("Hook", beam->transform());
    hook->transform()->localPosition = {0, 0.45f, 0};
    AddPicture(hook, "rect_black", {0.04f, 0.6f}, 1);

    // Tubes: each on a hinge at its cord's top, with its own knock
    const float first = -kTubeSpacing * (static_cast<float>(kTubes.size()) - 1) / 2;
    for (size_t i = 0; i < kTubes.size(); ++i) {
        const TubeShape& shape = kTubes[i];
        auto* tube = GameObject::Create("Tube" + std::to_string(i), root->transform());
        // The 0.15 is half the beam's height. For the first tube, 2.6 long, y is 1.8 - 0.15 - 0.3
        // - 1.3 = 0.05, which puts its top at 1.35, one cord length under the beam.
        tube->transform()->localPosition = {first + kTubeSpacing * static_cast<float>(i),
                                            kBeamY - 0.15f - kCordLength - shape.length / 2, 0};
        AddPicture(tube, "rounded_lime", {kTubeWidth, shape.length}, 3);
        // The cord is a child of the tube with no body of its own, so it swings along as a picture
        // only.
        auto* cord = GameObject::Create("Cord", tube->transform());
        cord->transform()->localPosition = {0, shape.length / 2 + kCordLength / 2, 0};
        AddPicture(cord, "rect_black", {0.03f, kCordLength}, 1);
        auto* body = tube->AddComponent<Rigidbody2D>();
        body->SetMass(0.5f);
        body->SetAngularDrag(0.3f);
        tube->AddComponent<BoxCollider2D>()->SetSize({kTubeWidth, shape.length});
        auto* hinge = tube->AddComponent<HingeJoint2D>();
        hinge->SetConnectedBody(beamBody);
        // The pivot lies above the tube, at the cord's upper end: 1.3 + 0.3 = 1.6 over the first
        // tube's centre, or y = 1.65, the beam's lower edge.
        hinge->SetAnchor({0, shape.length / 2 + kCordLength});
        auto* knock = tube->AddComponent<CanneBamboo>();
        knock->sound = AudioClip::Create("ChuongGio_Knock" + std::to_string(i), 0.6f, shape.pitchHz);
    }

    // Canvas and relax gauge
    auto* canvas = ui::ToyCanvas("ChuongGioCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    return root;
}

}  // namespace game
