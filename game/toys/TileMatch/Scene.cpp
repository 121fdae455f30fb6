/*
 * Builds the whole pairs game in code under one root: controller, camera, light, table, tiles and
 * the counter label. The controller is added first so that the later steps can hand it the
 * pictures, sounds, tiles and label it works with. The order of those lists matters: tiles 0 and 1
 * get the first picture, 2 and 3 the second, and so on. Tiles get no position here, since the
 * controller places them when it starts a game.
 */
#include "game/toys/TileMatch/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/TileMatch/TileMatch.h"
#include "game/toys/TileMatch/TileMatchController.h"

namespace game {

using namespace engine;

namespace {

// The controller spaces the grid by 1.6, so tiles of 1.4 leave a gap of 0.2.
constexpr float kTileSize = 1.4f;
constexpr float kTileThick = 0.1f;
// The index is the pair id, 0 to 8, so the list needs at least TileMatchController::kPairs
// entries; for a pair beyond its end the controller only logs an error.
const std::vector<std::string> kPictures = {"star_gold",   "heart_red",       "diamond_sky",
                                            "circle_lime", "triangle_purple", "ring_orange",
                                            "star_pink",   "heart_blue",      "diamond_green"};

// A flat slab of the tile: its face on top, its back underneath.
void Slab(const std::string& name, Transform* tile, float y, const Color& color) {
    GameObject* slab = CreatePrimitive(PrimitiveType::Cube, name, tile);
    slab->transform()->localPosition = {0, y, 0};
    slab->transform()->localScale = {kTileSize, kTileThick, kTileSize};
    world::Paint(slab, color);
}

}  // namespace

GameObject* BuildTileMatch() {
    BuildScope build;

    // Toy object: the controller
    auto* root = GameObject::Create("TileMatch");
    root->AddComponent<RegisteredSingletonInit>();
    auto* controller = root->AddComponent<TileMatchController>();
    controller->audioDin = AudioClip::Create("TileMatch_Din", 0.4f, 880);
    controller->audioWin = AudioClip::Create("TileMatch_Win", 1.5f, 1046);
    for (const auto& art : kPictures) controller->tileImg.push_back(ArtCatalogue::Get(art));

    // Camera straight down on the 3 x 6 grid (x -1.5 to 1.7, z 0 to 8), the far row at the top;
    // taps reach the tiles through it
    auto* camObject = GameObject::Create("Camera", root->transform());
    // x 0.1 is the middle of the columns, while z 3.4 falls short of the grid's middle, 4, so the
    // board sits a little high in the view.
    camObject->transform()->localPosition = {0.1f, 10, 3.4f};
    camObject->transform()->SetLocalEulerAngles({90, 0, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->fieldOfView = 60;
    cam->backgroundColor = {0.12f, 0.3f, 0.25f, 1};
    world::Sun(root->transform(), {60, 20, 0});

    // Table under the grid
    GameObject* table = CreatePrimitive(PrimitiveType::Cube, "Table", root->transform());
    table->transform()->localPosition = {0.1f, -0.4f, 4};
    // Leaves a rim of 0.4 on all sides: in x the table runs from -2.6 to 2.8 and the outer tile
    // edges from -2.2 to 2.4.
    table->transform()->localScale = {5.4f, 0.2f, 10.2f};
    world::Paint(table, {0.45f, 0.3f, 0.18f, 1}, "Unlit");

    // Tiles: face (child 0), back (child 1) and the picture (child 2), dealt by the controller
    const auto tap = AudioClip::Create("TileMatch_Select", 0.15f, 620);
    for (int i = 0; i < TileMatchController::kTiles; ++i) {
        auto* tile = GameObject::Create("Tile" + std::to_string(i), root->transform());
        // One collider, 0.2 high, spans both slabs, so the tile can be hit whichever side is up.
        tile->AddComponent<BoxCollider>()->size = {kTileSize, 2 * kTileThick, kTileSize};
        // The slabs, centred at y 0.05 and -0.05, meet at the tile's origin, so a half turn swaps
        // them in place. Creation order sets the child indices: the picture has to come third to
        // match TileMatch::kPictureChild.
        Slab("Face", tile->transform(), kTileThick / 2, {0.95f, 0.95f, 0.92f, 1});
        Slab("Back", tile->transform(), -kTileThick / 2, {0.2f, 0.35f, 0.8f, 1});
        auto* picture = GameObject::Create("Picture", tile->transform());
        // The face's top is at 0.1; the extra 0.01 keeps the picture from sharing its plane and
        // flickering.
        picture->transform()->localPosition = {0, kTileThick + 0.01f, 0};
        picture->transform()->SetLocalEulerAngles({90, 0, 0});  // lying on the face, up the screen
        auto* sprite = picture->AddComponent<SpriteRenderer>();
        sprite->drawMode = SpriteDrawMode::Sliced;
        sprite->size = {1.0f, 1.0f};
        auto* match = tile->AddComponent<TileMatch>();
        match->audioSelect = tap;
        controller->tileMatches.emplace_back(match);
    }

    // Canvas: the count of tiles turned
    auto* canvas = ui::ToyCanvas("TileMatchCanvas", root->transform());
    auto* count = ui::Box("CountDown", canvas, {0.5f, 0}, {0, 110}, {600, 120})->gameObject()->AddComponent<UIText>();
    count->fontSize = 80;
    count->alignment = TextAnchor::MiddleCenter;
    // Keeps the label from catching taps meant for the board.
    count->raycastTarget = false;
    controller->txtCountDown = count;

    return root;
}

}  // namespace game
