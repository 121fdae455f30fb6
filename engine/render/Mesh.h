#pragma once
// Run-time mesh data: vertices, normals, UV0, colours, triangles per submesh and
// blend shapes. Triangles wind clockwise seen from the front (left-handed), so
// a face's normal is cross(b - a, c - a).
// Fields can be written directly; SetVertices also refreshes the bounds, as
// assigning vertices does on the platform the game targets. Copies are deep.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

struct BlendShapeFrame {
    float weight = 100.f;  // the weight at which the deltas apply in full
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;  // empty: normals unchanged
};

struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;  // ascending weights
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;  // UV0
    std::vector<Color> colors;
    Bounds bounds;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void SetVertices(std::vector<Vector3> v);  // and RecalculateBounds
    void SetNormals(std::vector<Vector3> n) { normals = std::move(n); }
    void SetUVs(int channel, std::vector<Vector2> uvs);  // channel 0 only
    void SetColors(std::vector<Color> c) { colors = std::move(c); }

    // Submeshes. Setting the count keeps existing lists and adds empty ones.
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int n);
    // One submesh holding all of them.
    void SetTriangles(std::vector<int> triangles);
    // Logs an error and changes nothing when the submesh is out of range, the
    // count is not a multiple of 3 or an index points past the vertices.
    bool SetTriangles(std::vector<int> triangles, int submesh);
    const std::vector<int>& GetTriangles(int submesh) const;  // empty when out of range
    std::vector<int> triangles() const;                       // every submesh in order

    // Blend shapes.
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    // Adds a frame to the named shape (a new shape when unknown). deltaVertices
    // must match the vertex count; deltaNormals may be empty.
    bool AddBlendShapeFrame(const std::string& shapeName, float frameWeight, std::vector<Vector3> deltaVertices,
                            std::vector<Vector3> deltaNormals = {});
    int GetBlendShapeIndex(const std::string& shapeName) const;  // -1 when unknown
    std::string GetBlendShapeName(int index) const;
    int GetBlendShapeFrameCount(int index) const;
    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
    void ClearBlendShapes() { blendShapes_.clear(); }
    // Vertices and normals with blend weights (0..100, one per shape; missing ones
    // count as 0) applied, interpolating between a shape's frames.
    void ApplyBlendShapes(const std::vector<float>& weights, std::vector<Vector3>& outVertices,
                          std::vector<Vector3>& outNormals) const;

    // Per-vertex normals: sum of the face normals of its triangles (area weighted), normalised.
    void RecalculateNormals();
    void RecalculateBounds();
    void MarkDynamic() {}
    // Removes all vertex data, triangles and blend shapes; one empty submesh remains.
    void Clear();

private:
    std::vector<std::vector<int>> submeshes_{1};
    std::vector<BlendShape> blendShapes_;
};

}  // namespace engine
