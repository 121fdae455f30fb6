/*
 * Keeps the soap as a grid of numbered cells, and makes a cell into a physics object only when
 * asked. Sweep reports the cells that a box has newly entered, and its callback may call Solid to
 * take a cell out of the grid. Solid marks the affected meshes as dirty, and LateUpdate rebuilds
 * them: one mesh per layer for cells still in the bar, another for the loose cubes. The grid
 * arithmetic ignores rotation and scale, so the bar must have neither.
 */
#include "game/toys/CatSoap/SoapBar.h"

#include <algorithm>
#include <cmath>

#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/toys/CatSoap/SurfaceSoap.h"

namespace game {

using namespace engine;

namespace {

// The cells [lo, hi] along one axis whose extent meets [a, b] (cell 0 centred on 0).
void Cells(float a, float b, float step, int count, int& lo, int& hi) {
    // Cell n spans (n - 0.5) to (n + 0.5) steps, and a cell that merely touches the range is left
    // out. With step 0.04 and the range 0.03 to 0.09, lo is floor(0.25) + 1 = 1 and hi is
    // ceil(2.75) - 1 = 2. A range wholly outside the grid gives lo > hi, so the caller's loops do
    // not run.
    lo = std::max(0, static_cast<int>(std::floor(a / step - 0.5f)) + 1);
    hi = std::min(count - 1, static_cast<int>(std::ceil(b / step + 0.5f)) - 1);
}

}  // namespace

void SoapBar::Grow() {
    const auto n = static_cast<size_t>(std::max(0, Count()));
    // The arrays only lengthen, so cells already taken out keep their state.
    if (cubes.size() < n) cubes.resize(n);
    if (solid.size() < n) solid.resize(n, false);
    if (inside.size() < n) inside.resize(n, false);
}

Vector3 SoapBar::CellPosition(int n) const {
    // Cells run along z first, then x, then up, and Index must number them the same way. With 13
    // across and 12 deep, n = 200 gives layer 1, a remainder of 44, hence i = 3 and k = 8. The max
    // calls prevent a division by zero on an empty grid.
    const int perLayer = std::max(1, across * deep);
    const int layer = n / perLayer, i = (n % perLayer) / std::max(1, deep), k = n % std::max(1, deep);
    return transform()->position() + first +
           Vector3(cube * static_cast<float>(i), cube * static_cast<float>(layer), cube * static_cast<float>(k));
}

void SoapBar::Sweep(const Vector3& min, const Vector3& max, const std::function<void(int)>& onEnter) {
    if (cube <= 0) return;
    Grow();
    std::vector<int> was;
    // The last sweep's cells are kept aside, because their flags are still needed below to tell
    // new cells from old ones.
    was.swap(insideNow);
    const Vector3 origin = transform()->position() + first;
    const Vector3 lo = min - origin;
    const Vector3 hi = max - origin;
    int i0, i1, y0, y1, k0, k1;
    Cells(lo.x, hi.x, cube, across, i0, i1);
    Cells(lo.y, hi.y, cube, rows, y0, y1);
    Cells(lo.z, hi.z, cube, deep, k0, k1);
    std::vector<int> entered;
    for (int y = y0; y <= y1; ++y)
        for (int i = i0; i <= i1; ++i)
            for (int k = k0; k <= k1; ++k) {
                const int n = Index(y, i, k);
                // Once solid, a cell has its own collider and is no longer reported from the grid.
                if (solid[static_cast<size_t>(n)]) continue;
                insideNow.push_back(n);
                if (!inside[static_cast<size_t>(n)]) entered.push_back(n);
            }
    // Clearing comes before setting, so a cell present in both sweeps ends up true. It is reported
    // again only after a sweep that misses it.
    for (int n : was) inside[static_cast<size_t>(n)] = false;
    for (int n : insideNow) inside[static_cast<size_t>(n)] = true;
    // The callbacks run last, when the scan and the flags are complete, because they may turn
    // cells solid.
    for (int n : entered) onEnter(n);
}

Collider* SoapBar::Solid(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    Grow();
    // A repeated call makes no second cube: it returns the existing collider, or null if the
    // object has been destroyed.
    if (solid[static_cast<size_t>(index)])
        return cubes[static_cast<size_t>(index)] ? cubes[static_cast<size_t>(index)]->GetComponent<Collider>()
                                                 : nullptr;
    solid[static_cast<size_t>(index)] = true;
    GameObject* go = GameObject::Create("Cube", transform());
    go->layer = cubeLayer;
    go->transform()->SetPosition(CellPosition(index));
    go->transform()->localScale = kOne3 * (cube * cubeScale);
    go->AddComponent<SurfaceSoap>()->force = cubeForce;
    cubes[static_cast<size_t>(index)] = go;
    auto* body = go->AddComponent<Rigidbody>();
    // The new cube hangs in place as a trigger until the knife's Cut frees its body and makes its
    // box collide.
    body->isKinematic = true;
    body->useGravity = false;
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Out of the layer's mesh: drawn with the loose cubes of its layer, or by itself.
    const int layer = index / std::max(1, across * deep);
    const auto l = static_cast<size_t>(layer);
    if (dirty.size() < static_cast<size_t>(rows)) dirty.resize(static_cast<size_t>(rows), false);
    if (loose.size() < static_cast<size_t>(rows)) loose.resize(static_cast<size_t>(rows));
    if (looseDirty.size() < static_cast<size_t>(rows)) looseDirty.resize(static_cast<size_t>(rows), false);
    // Only marked here, so several cubes cut in one frame cost a single rebuild of their layer.
    if (layer < rows) dirty[l] = true;
    if (layer < static_cast<int>(looseMeshes.size()) && looseMeshes[l] && layer < rows) {
        loose[l].push_back({index, go->transform()->position(), go->transform()->rotation()});
        // The stored pose equals the cube's present one, so LateUpdate would see no movement; this
        // flag forces the first drawing.
        looseDirty[l] = true;
    } else {
        go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMeshes::Shared(PrimitiveType::Cube);
        auto* picture = go->AddComponent<MeshRenderer>();
        if (layer < static_cast<int>(looks.size())) picture->SetSharedMaterial(looks[l]);
    }
    return box;
}

void SoapBar::LateUpdate() {
    // Running after the updates lets a cube cut in this frame leave the layer's mesh and join the
    // loose one together, without a gap or a double.
    for (size_t layer = 0; layer < dirty.size(); ++layer)
        if (dirty[layer]) {
            dirty[layer] = false;
            Rebuild(static_cast<int>(layer));
        }
    for (size_t layer = 0; layer < loose.size(); ++layer) {
        bool moved = looseDirty[layer];
        for (Loose& c : loose[layer]) {
            const Transform* t =
                cubes[static_cast<size_t>(c.index)] ? cubes[static_cast<size_t>(c.index)]->transform() : nullptr;
            // A destroyed cube keeps its last stored pose, and later rebuilds still draw it there.
            if (!t) continue;
            const Vector3 at = t->position();
            const Quaternion turn = t->rotation();
            if (at != c.at || turn != c.turn) {
                c.at = at;
                c.turn = turn;
                moved = true;
            }
        }
        looseDirty[layer] = false;
        // A layer whose cubes have all come to rest costs only the comparison, not a new mesh.
        if (moved) RebuildLoose(static_cast<int>(layer));
    }
}

void SoapBar::RebuildLoose(int layer) {
    const auto l = static_cast<size_t>(layer);
    if (l >= looseMeshes.size() || !looseMeshes[l] || l >= loose.size()) return;
    const auto base = PrimitiveMeshes::Shared(PrimitiveType::Cube);
    const std::vector<int> tris = base->triangles();
    const Vector3 origin = looseMeshes[l]->transform()->position();  // unrotated, unscaled
    const float size = cube * cubeScale;
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    vertices.reserve(loose[l].size() * base->vertices.size());
    normals.reserve(vertices.capacity());
    triangles.reserve(loose[l].size() * tris.size());
    for (const Loose& c : loose[l]) {
        // Triangle indices count from the start of the whole mesh, so each cube's are shifted by
        // the vertices before it: with 24 per cube, the third cube starts at 48.
        const int offset = static_cast<int>(vertices.size());
        // Scaled and turned about the cube's own centre first, then moved into the mesh object's
        // space; normals need only the turn.
        for (const Vector3& v : base->vertices) vertices.push_back(c.at - origin + c.turn * (v * size));
        for (const Vector3& n : base->normals) normals.push_back(c.turn * n);
        for (int t : tris) triangles.push_back(offset + t);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "SoapLoose";
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    looseMeshes[l]->sharedMesh = mesh;
}

void SoapBar::Rebuild(int layer) {
    if (layer < 0 || layer >= static_cast<int>(layerMeshes.size()) || !layerMeshes[static_cast<size_t>(layer)]) return;
    const auto base = PrimitiveMeshes::Shared(PrimitiveType::Cube);
    const std::vector<int> tris = base->triangles();
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    for (int i = 0; i < across; ++i)
        for (int k = 0; k < deep; ++k) {
            const int n = Index(layer, i, k);
            // The scene calls this before any sweep has sized the arrays; IsSolid answers false
            // for such cells, so the whole layer is drawn.
            if (IsSolid(n)) continue;
            // Local to the bar, unlike CellPosition: the layer's object adds the bar's position
            // when it is drawn.
            const Vector3 at = first + Vector3(cube * static_cast<float>(i), cube * static_cast<float>(layer),
                                               cube * static_cast<float>(k));
            const int offset = static_cast<int>(vertices.size());
            for (const Vector3& v : base->vertices) vertices.push_back(at + v * (cube * cubeScale));
            normals.insert(normals.end(), base->normals.begin(), base->normals.end());
            for (int t : tris) triangles.push_back(offset + t);
        }
    auto mesh = std::make_shared<Mesh>();  // its own: the template keeps the whole bar
    mesh->name = "SoapLayer";
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    layerMeshes[static_cast<size_t>(layer)]->sharedMesh = mesh;
}

bool SoapBar::IsSolid(int index) const {
    return index >= 0 && index < static_cast<int>(solid.size()) && solid[static_cast<size_t>(index)];
}

int SoapBar::SolidCount() const {
    return static_cast<int>(std::count(solid.begin(), solid.end(), true));
}

}  // namespace game
