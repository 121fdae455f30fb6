/*
 * Builds the candy carving toy under one root and returns it. Each shape's outline is a polygon
 * walked at even steps, with a small bit placed at every step; the bits go on their CandyCell's
 * list and keep the cell hanging until the pointer has entered them all. Bits point back to their
 * cell and cells to the shared controller, which gets the camera, the trace layer and the line
 * template. Depth orders the scene: cells at z 0, the sheet at 1, the backdrop at 2.
 */
#include "game/toys/Tachkeo/Scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/LayerCollisions.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/Tachkeo/CandyCell.h"
#include "game/toys/Tachkeo/CandyCollider.h"
#include "game/toys/Tachkeo/CandySquid.h"
#include "game/toys/Tachkeo/TachKeoController.h"

namespace game {

using namespace engine;

namespace {

constexpr int kCellLayer = 24;   // cells pass through each other, so a falling one knocks none loose
constexpr int kTraceLayer = 25;  // the bits the trace ray looks for
constexpr float kHalf = 0.85f;   // half the size of a shape
constexpr float kBitSpacing = 0.28f;
// Larger than kBitSpacing, so neighbouring bits overlap (by about 0.06 on a level edge) and the
// outline has no gaps between them.
constexpr float kBitSize = 0.34f;
constexpr float kPi = 3.14159265f;

struct CellLook {
    std::string art;
    Vector3 at;
    std::vector<Vector2> outline;  // a closed polygon in the cell's local units
};

// Sine gives x and cosine gives y, so the corners start at the top and run clockwise. With n = 4
// and r = 0.85 they are (0, 0.85), (0.85, 0), (0, -0.85) and (-0.85, 0): a diamond.
std::vector<Vector2> Regular(int n, float r) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({r * std::sin(a), r * std::cos(a)});
    }
    return out;
}

// Ten corners 36 degrees apart, clockwise from the top. Even ones lie at r and odd ones at 0.45 r,
// so 0.85 and about 0.38 give five points.
std::vector<Vector2> Star(float r) {
    std::vector<Vector2> out;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * static_cast<float>(i) / 5;
        const float k = i % 2 ? 0.45f * r : r;
        out.push_back({k * std::sin(a), k * std::cos(a)});
    }
    return out;
}

// Points evenly spaced along a closed polygon.
std::vector<Vector2> AlongOutline(const std::vector<Vector2>& poly, float spacing) {
    float perimeter = 0;
    for (size_t i = 0; i < poly.size(); ++i) perimeter += glm::distance(poly[i], poly[(i + 1) % poly.size()]);
    // Rounds to a whole number of steps so the last gap, back to the start, equals the others. The
    // triangle's perimeter of about 5.50 gives 19.6, so 20 bits about 0.275 apart.
    const int n = std::max(3, static_cast<int>(std::lround(perimeter / spacing)));
    const float step = perimeter / static_cast<float>(n);
    std::vector<Vector2> out;
    size_t edge = 0;
    float into = 0;  // distance along the current edge
    for (int k = 0; k < n; ++k) {
        float len = glm::distance(poly[edge], poly[(edge + 1) % poly.size()]);
        // Carries what is left of the step round the corner: on the triangle the eighth bit is due
        // at 1.925, past the first edge's 1.901, so it lands 0.025 into the second. The test on
        // edge keeps rounding error from running off the last edge.
        while (into > len && edge + 1 < poly.size()) {
            into -= len;
            ++edge;
            len = glm::distance(poly[edge], poly[(edge + 1) % poly.size()]);
        }
        const Vector2 a = poly[edge], b = poly[(edge + 1) % poly.size()];
        // Two equal corners in a row make an edge of length 0; the bit then sits on the corner and
        // nothing is divided by zero.
        out.push_back(a + (b - a) * (len > 0 ? into / len : 0));
        into += step;
    }
    return out;
}

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* picture = go->AddComponent<SpriteRenderer>();
    picture->sprite = ArtCatalogue::Get(art);
    // Sliced mode draws the sprite at the given size rather than at its own.
    picture->drawMode = SpriteDrawMode::Sliced;
    picture->size = size;
    picture->sortingOrder = order;
    return picture;
}

// A cell: the shape on a body held up until its bits are carved, the pointer box in front of
// the bits, and one bit with its groove mark at each step of the outline.
CandyCell* Cell(const std::string& name, Transform* parent, const CellLook& look, TachKeoController* controller) {
    auto* cell = GameObject::Create(name, parent);
    cell->layer = kCellLayer;
    cell->transform()->localPosition = look.at;
    AddPicture(cell, look.art, {2 * kHalf, 2 * kHalf}, 0)->color = {1, 0.9f, 0.75f, 1};
    auto* body = cell->AddComponent<Rigidbody>();
    body->useGravity = false;
    // x and y stay free, so a loosened cell drops without turning or leaving the plane of the
    // tray.
    body->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ;
    body->collisionDetectionMode = CollisionDetectionMode::Continuous;
    auto* box = cell->AddComponent<BoxCollider>();
    box->center = {0, 0, -0.2f};
    // A bit centred at 0.85 reaches out to 1.02, and this box is 2.04 wide, so it covers the
    // outermost bits in full.
    box->size = {2 * kHalf + kBitSize, 2 * kHalf + kBitSize, 0.1f};
    auto* candy = cell->AddComponent<CandyCell>();
    candy->tachKeoController = controller;
    int i = 0;
    for (const Vector2& p : AlongOutline(look.outline, kBitSpacing)) {
        auto* bit = GameObject::Create("Bit" + std::to_string(i++), cell->transform());
        bit->layer = kTraceLayer;
        bit->transform()->localPosition = {p.x, p.y, 0};
        bit->AddComponent<BoxCollider>()->size = {kBitSize, kBitSize, 0.1f};
        // The link back and the entry in colliders below belong together: without the link,
        // entering the bit would not take it off the list and the cell would never fall.
        bit->AddComponent<CandyCollider>()->candyCell = candy;
        AddPicture(bit, "circle_brown", {0.14f, 0.14f}, 1);
        candy->colliders.emplace_back(bit);
    }
    return candy;
}

}  // namespace

GameObject* BuildTachkeo() {
    BuildScope build;

    // Toy object: the trace controller
    auto* root = GameObject::Create("Tachkeo");
    root->AddComponent<LayerCollisions>()->Ignore3D(kCellLayer, kCellLayer);
    auto* controller = root->AddComponent<TachKeoController>();
    controller->cam = Camera::main();
    controller->layerMask = 1 << kTraceLayer;

    // Backdrop and the candy sheet
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 2};
    AddPicture(backdrop, "rect_teal", {5.8f, 10.2f}, -10)->color = {0.2f, 0.5f, 0.55f, 1};
    auto* sheet = GameObject::Create("Candy", root->transform());
    sheet->transform()->localPosition = {0, 1.3f, 1};
    AddPicture(sheet, "rounded_gold", {5.3f, 5.3f}, -5)->color = {1, 0.85f, 0.55f, 1};
    sheet->AddComponent<CandySquid>();

    // Line template: each entry into a cell draws a copy
    auto* lineObj = GameObject::Create("Line", root->transform());
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.08f;
    line->startColor = line->endColor = {0.75f, 0.15f, 0.1f, 1};
    line->sortingOrder = 3;
    // Kept inactive so the template itself draws nothing.
    lineObj->SetActive(false);
    controller->lineObj = lineObj;

    // Cells: four shapes pressed into the sheet
    const std::vector<CellLook> looks = {
        {"circle_orange", {-1.25f, 2.55f, 0}, Regular(24, kHalf)},
        {"star_orange", {1.25f, 2.55f, 0}, Star(kHalf)},
        {"triangle_orange", {-1.25f, 0.05f, 0}, {{0, kHalf}, {kHalf, -kHalf}, {-kHalf, -kHalf}}},
        {"diamond_orange", {1.25f, 0.05f, 0}, Regular(4, kHalf)},
    };
    // Cells hang from the root, not the sheet, so their positions are in the root's space. Their
    // centres are 2.5 apart, which leaves 0.46 between neighbouring pointer boxes.
    for (size_t i = 0; i < looks.size(); ++i) Cell("Cell" + std::to_string(i), root->transform(), looks[i], controller);

    // Tray: catches the shapes that drop out
    auto* tray = GameObject::Create("Tray", root->transform());
    tray->transform()->localPosition = {0, -4.1f, 0};
    AddPicture(tray, "rounded_white", {5.2f, 0.4f}, -4)->color = {0.9f, 0.9f, 0.95f, 1};
    // 2 deep about z 0, where the cells fall, and 5.2 wide, enough for shapes that reach 2.1 to
    // either side. Its top is at -3.9.
    tray->AddComponent<BoxCollider>()->size = {5.2f, 0.4f, 2};

    // Canvas: the hint
    auto* canvas = ui::ToyCanvas("TachkeoCanvas", root->transform());
    ui::AddLabel(ui::Box("Hint", canvas, {0.5f, 0}, {0, 625}, {1000, 80}), "TRACE A SHAPE TO CARVE IT OUT", 48);

    return root;
}

}  // namespace game
