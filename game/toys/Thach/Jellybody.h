#pragma once
// A soft body made of physics nodes: every distinct vertex position of the mesh becomes
// a node (a copy of _jellyVertex, a child of the jelly with a rigid body), nodes are tied
// by spring joints (every ordered pair, or along the triangles' edges) and each to the
// jelly's own rigid body; every physics step writes the nodes back into the mesh.
// Each spring rests at its nodes' start offset, so the jelly keeps its shape at rest.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Mesh.h"

namespace game::Softbodies {

struct Vector3WithID {
    int id = 0;
    engine::Vector3 vertex{0, 0, 0};
};

class Jellybody : public engine::Component {
public:
    std::shared_ptr<engine::Mesh> _originalMesh;
    std::vector<engine::Ref<engine::GameObject>> _jellyVertices;
    std::map<int, std::vector<int>> _jellyVertexToMeshVertex;
    std::vector<std::pair<int, int>> _springs;
    std::vector<engine::Vector3> _deformedVertices;
    int _distinctVCount = 0;
    int _vCount = 0;
    int _tCount = 0;
    float _spring = 0;
    float _damper = 0;
    engine::Ref<engine::GameObject> _jellyVertex;
    bool _springsOnTriangles = false;
    engine::Ref<engine::Camera> cam;  // read by nothing
    engine::Vector3 pos{0, 0, 0};     // read by nothing

    void Start() override;
    void FixedUpdate() override;

private:
    void GroupVertices();
    void MakeNodes();
    void MakeSprings();
    void Join(int a, int b);
    int NodeOf(int meshVertex) const;

    std::vector<int> nodeOfVertex_;  // mesh vertex -> node
};

}  // namespace game::Softbodies
