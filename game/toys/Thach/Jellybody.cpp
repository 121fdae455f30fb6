/*
 * Drives a mesh from physics bodies joined by springs. Start groups coinciding vertices, creates
 * one node for each group and then ties the nodes together, in that order, since each stage uses
 * the results of the one before. From then on FixedUpdate copies node positions into the vertices
 * of every group. The map from node to mesh vertices links the two sides, while nodeOfVertex_
 * answers the reverse question for triangle corners.
 */
#include "game/toys/Thach/Jellybody.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SpringJoint.h"
#include "engine/render/MeshFilter.h"

namespace game::Softbodies {

using namespace engine;

namespace {
constexpr float kCoreSpring = 1;
constexpr float kCoreDamper = 1;

// Orders by x, then y, then z with no tolerance, so positions differing by the slightest amount
// become separate nodes. Coordinates must not be NaN, which would break the ordering the map
// relies on.
struct ExactLess {
    bool operator()(const Vector3& a, const Vector3& b) const {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};
}  // namespace

void Jellybody::Start() {
    auto* filter = gameObject()->GetComponent<MeshFilter>();
    _originalMesh = filter ? filter->mesh() : nullptr;
    if (!_originalMesh) {
        Debug::LogWarning("Jellybody: no mesh on " + gameObject()->name);
        return;
    }
    _vCount = static_cast<int>(_originalMesh->vertices.size());
    // Counts indices, three for each triangle, rather than triangles.
    _tCount = static_cast<int>(_originalMesh->triangles().size());
    // Sized for the worst case of no shared positions; entries from _distinctVCount onward stay
    // null.
    _jellyVertices.assign(static_cast<size_t>(_vCount), nullptr);
    _deformedVertices.assign(static_cast<size_t>(_vCount), kZero3);
    _springs.clear();
    GroupVertices();
    if (!_jellyVertex || !_jellyVertex->GetComponent<Rigidbody>()) {
        Debug::LogWarning("Jellybody: the node template has no rigid body");
        return;
    }
    MakeNodes();
    MakeSprings();
}

void Jellybody::GroupVertices() {
    // Seams (same place, other normal or texture coordinate) share one node.
    std::map<Vector3, int, ExactLess> nodeAt;
    _jellyVertexToMeshVertex.clear();
    nodeOfVertex_.assign(static_cast<size_t>(_vCount), 0);
    for (int v = 0; v < _vCount; ++v) {
        const Vector3& p = _originalMesh->vertices[static_cast<size_t>(v)];
        // The map's size serves as the next id, and emplace ignores it if the position is known.
        // Vertices at A, B, A get nodes 0, 1, 0, so node 0 lists vertices 0 and 2, and the
        // distinct count is 2.
        auto [it, fresh] = nodeAt.emplace(p, static_cast<int>(nodeAt.size()));
        _jellyVertexToMeshVertex[it->second].push_back(v);
        nodeOfVertex_[static_cast<size_t>(v)] = it->second;
    }
    _distinctVCount = static_cast<int>(nodeAt.size());
}

// Returns -1 for an index outside the mesh, which Join then rejects.
int Jellybody::NodeOf(int meshVertex) const {
    return meshVertex >= 0 && meshVertex < _vCount ? nodeOfVertex_[static_cast<size_t>(meshVertex)] : -1;
}

void Jellybody::MakeNodes() {
    for (int n = 0; n < _distinctVCount; ++n) {
        const int first = _jellyVertexToMeshVertex[n].front();
        GameObject* node = Instantiate(_jellyVertex.get(), transform()->position(), transform()->rotation(), transform());
        node->name = "JellyVertex" + std::to_string(n);
        // Nodes are children of the jelly, so a mesh vertex can serve directly as a local
        // position, and FixedUpdate can copy it back unconverted. Any vertex of the group will do,
        // as they all coincide.
        node->transform()->localPosition = _originalMesh->vertices[static_cast<size_t>(first)];
        node->SetActive(true);
        _jellyVertices[static_cast<size_t>(n)] = node;
    }
}

// All nodes must already be in place, because each spring takes its rest offset from where they
// stand now.
void Jellybody::MakeSprings() {
    if (!_springsOnTriangles) {
        // Joins both (i, j) and (j, i), so n nodes give n * (n - 1) springs: 12 for 4 nodes. The
        // count grows with the square of the nodes.
        for (int i = 0; i < _distinctVCount; ++i)
            for (int j = 0; j < _distinctVCount; ++j)
                if (i != j) Join(i, j);
    } else {
        const std::vector<int> tris = _originalMesh->triangles();
        // The bound skips an incomplete triple at the end of the list.
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const int a = NodeOf(tris[t]), b = NodeOf(tris[t + 1]), c = NodeOf(tris[t + 2]);
            Join(a, b);
            Join(a, c);
            Join(b, c);
        }
    }
    auto* core = gameObject()->GetComponent<Rigidbody>();
    if (!core) Debug::LogWarning("Jellybody: the jelly has no rigid body to hold its nodes");
    for (int n = 0; n < _distinctVCount; ++n) {
        GameObject* node = _jellyVertices[static_cast<size_t>(n)].get();
        // Without a core body the nodes keep their springs to each other but are not tied to the
        // jelly.
        if (!node || !core) continue;
        auto* joint = node->AddComponent<SpringJoint>();
        joint->connectedBody = core;
        joint->spring = kCoreSpring;
        joint->damper = kCoreDamper;
    }
}

void Jellybody::Join(int a, int b) {
    if (a < 0 || b < 0 || a >= _distinctVCount || b >= _distinctVCount) return;
    // Triangles 0 1 2 and 0 2 3 both ask for (0, 2), which is joined once, giving five springs.
    // The pair is directed, so (2, 0) would count as another spring. The search is linear and gets
    // slower as springs accumulate.
    if (std::find(_springs.begin(), _springs.end(), std::make_pair(a, b)) != _springs.end()) return;
    Debug::Log(std::to_string(a));
    GameObject* nodeA = _jellyVertices[static_cast<size_t>(a)].get();
    GameObject* nodeB = _jellyVertices[static_cast<size_t>(b)].get();
    if (nodeA && nodeB) {
        // The connected anchor is placed where the anchor starts: the spring rests there.
        auto* joint = nodeA->AddComponent<SpringJoint>();
        joint->connectedBody = nodeB->GetComponent<Rigidbody>();
        joint->spring = _spring;
        joint->damper = _damper;
    }
    // Recorded even if a node was missing, so the same pair is not tried again.
    _springs.emplace_back(a, b);
}

void Jellybody::FixedUpdate() {
    if (!_originalMesh || _jellyVertexToMeshVertex.empty()) return;
    for (const auto& [node, vertices] : _jellyVertexToMeshVertex) {
        GameObject* go = node < static_cast<int>(_jellyVertices.size()) ? _jellyVertices[static_cast<size_t>(node)].get()
                                                                         : nullptr;
        if (!go) continue;  // a node destroyed under us keeps its vertices where they were
        const Vector3 at = go->transform()->localPosition;
        for (int v : vertices) _deformedVertices[static_cast<size_t>(v)] = at;
    }
    // The copy below writes one entry per deformed vertex and would overrun a smaller replacement
    // mesh.
    if (_originalMesh->vertices.size() != _deformedVertices.size()) return;  // replaced under us
    std::copy(_deformedVertices.begin(), _deformedVertices.end(), _originalMesh->vertices.begin());
    // Normals and bounds both derive from vertex positions, so they are refreshed after the copy.
    _originalMesh->RecalculateNormals();
    _originalMesh->RecalculateBounds();
}

}  // namespace game::Softbodies
