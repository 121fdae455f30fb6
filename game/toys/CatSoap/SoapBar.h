#pragma once
// The soap bar's grid of cubes. The cubes still in the bar are cells of the grid, drawn
// as one mesh per layer: the knife's blade finds the cells it enters by the grid, and a
// cube becomes an object of its own (its SurfaceSoap, kinematic trigger body, box and
// picture) only when the blade reaches it, so the scene and the physics world hold the
// cubes out of the bar, not the whole bar.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics3d/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

namespace game {

class SoapBar : public engine::Component {
public:
    int across = 0;                  // cubes along x
    int deep = 0;                    // along z
    int rows = 0;                    // layers, bottom up
    float cube = 0;                  // the grid step
    engine::Vector3 first{0, 0, 0};  // bar-local centre of cube (0, 0, 0)
    int cubeLayer = 0;               // the layer of a cube's object
    float cubeForce = 10;            // its SurfaceSoap's force
    // The cubes' objects, layer by layer, x then z; empty while the cube is in the bar.
    std::vector<engine::Ref<engine::GameObject>> cubes;
    // The cubes still in the bar are drawn as one mesh per layer; a cube out of it draws itself.
    std::vector<engine::Ref<engine::MeshFilter>> layerMeshes;
    // The cubes out of the bar are drawn together too, one mesh per layer's look, redrawn
    // when one of them moves (a layer without one: each such cube draws itself).
    std::vector<engine::Ref<engine::MeshFilter>> looseMeshes;
    std::vector<std::shared_ptr<engine::Material>> looks;  // per layer
    float cubeScale = 1;                                   // of a cube's picture, against the grid step

    int Index(int layer, int i, int k) const { return (layer * across + i) * deep + k; }
    int Count() const { return rows * across * deep; }
    // The world centre of cell n.
    engine::Vector3 CellPosition(int n) const;
    // Calls onEnter for every cube still in the bar whose cell meets the world box this
    // time and did not the last time, as a trigger would (the bar is unrotated, unscaled).
    void Sweep(const engine::Vector3& min, const engine::Vector3& max, const std::function<void(int)>& onEnter);
    // Cube n's trigger box, its object made now if it has none yet; the cube is then out
    // of the bar. Null for a cell outside the grid.
    engine::Collider* Solid(int index);
    bool IsSolid(int index) const;
    int SolidCount() const;
    // The layer's mesh from the cubes still in the bar.
    void Rebuild(int layer);
    // The mesh of the layer's cubes out of the bar, where they are now.
    void RebuildLoose(int layer);

    void LateUpdate() override;

private:
    void Grow();
    std::vector<bool> solid;     // the cube has its body and box
    std::vector<bool> inside;    // the cube met the last sweep's box
    std::vector<int> insideNow;  // the cubes that did
    std::vector<bool> dirty;     // per layer: its mesh waits for a rebuild
    struct Loose {
        int index;
        engine::Vector3 at;
        engine::Quaternion turn;
    };
    std::vector<std::vector<Loose>> loose;  // per layer: the cubes out of the bar, as last drawn
    std::vector<bool> looseDirty;           // per layer: one was added
};

}  // namespace game
