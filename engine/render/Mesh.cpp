/*
 * Checks and stores mesh data, and derives normals, bounds and blended shapes from it. Triangle
 * indices and blend deltas are checked against the current vertex count, so vertices must be set
 * before them. The vertex fields are public and can change afterwards, which is why
 * ApplyBlendShapes and RecalculateNormals check sizes again before indexing.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices = std::move(v);
    RecalculateBounds();
}

void Mesh::SetUVs(int channel, std::vector<Vector2> uvs) {
    if (channel != 0) {
        Debug::LogWarning(Cat("Mesh.SetUVs: only UV channel 0 is kept (", channel, ")"));
        return;
    }
    uv = std::move(uvs);
}

// Shrinking drops the last submeshes and their triangles; a negative count is treated as 0.
void Mesh::SetSubMeshCount(int n) { submeshes_.resize(static_cast<size_t>(std::max(n, 0))); }

void Mesh::SetTriangles(std::vector<int> triangles) {
    // The old lists are set aside so that the checked overload sees one fresh submesh; if it
    // rejects the indices, they are put back.
    std::vector<std::vector<int>> saved = std::move(submeshes_);
    submeshes_.assign(1, {});
    if (!SetTriangles(std::move(triangles), 0)) submeshes_ = std::move(saved);
}

bool Mesh::SetTriangles(std::vector<int> tris, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Debug::LogError(Cat("Mesh.SetTriangles: submesh index ", submesh, " is out of bounds (", subMeshCount(), ")"));
        return false;
    }
    if (tris.size() % 3 != 0) {
        Debug::LogError("Mesh.SetTriangles: the number of indices must be a multiple of 3");
        return false;
    }
    // All indices are checked before anything is stored, so a bad one leaves the submesh's old
    // list intact.
    for (int i : tris)
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Mesh.SetTriangles: some indices are referencing out of bounds vertices");
            return false;
        }
    submeshes_[static_cast<size_t>(submesh)] = std::move(tris);
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    // Returned by reference, so the empty list must outlive the call.
    static const std::vector<int> empty;
    if (submesh < 0 || submesh >= subMeshCount()) return empty;
    return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

bool Mesh::AddBlendShapeFrame(const std::string& shapeName, float frameWeight, std::vector<Vector3> deltaVertices,
                              std::vector<Vector3> deltaNormals) {
    if (static_cast<int>(deltaVertices.size()) != vertexCount() ||
        (!deltaNormals.empty() && static_cast<int>(deltaNormals.size()) != vertexCount())) {
        Debug::LogError(Cat("Mesh.AddBlendShapeFrame: delta arrays of '", shapeName, "' must match the vertex count"));
        return false;
    }
    int idx = GetBlendShapeIndex(shapeName);
    if (idx < 0) {
        // A new shape has no frames, so the weight check below cannot reject its first one and
        // leave an empty shape behind.
        blendShapes_.push_back({shapeName, {}});
        idx = blendShapeCount() - 1;
    }
    auto& frames = blendShapes_[static_cast<size_t>(idx)].frames;
    // Equal weights are refused too. ApplyBlendShapes relies on the ascending order to find its
    // segment.
    if (!frames.empty() && frameWeight <= frames.back().weight) {
        Debug::LogError(Cat("Mesh.AddBlendShapeFrame: frame weights of '", shapeName, "' must increase"));
        return false;
    }
    frames.push_back({frameWeight, std::move(deltaVertices), std::move(deltaNormals)});
    return true;
}

int Mesh::GetBlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

std::string Mesh::GetBlendShapeName(int index) const {
    if (index < 0 || index >= blendShapeCount()) return {};
    return blendShapes_[static_cast<size_t>(index)].name;
}

int Mesh::GetBlendShapeFrameCount(int index) const {
    if (index < 0 || index >= blendShapeCount()) return 0;
    return static_cast<int>(blendShapes_[static_cast<size_t>(index)].frames.size());
}

void Mesh::ApplyBlendShapes(const std::vector<float>& weights, std::vector<Vector3>& outV,
                            std::vector<Vector3>& outN) const {
    outV = vertices;
    outN = normals;
    // Weights pair with shapes by index; surplus weights are ignored.
    for (size_t s = 0; s < blendShapes_.size() && s < weights.size(); ++s) {
        const auto& frames = blendShapes_[s].frames;
        float w = Mathf::Clamp(weights[s], 0.f, 100.f);
        if (frames.empty() || w <= 0) continue;
        // Vertices replaced by a different count since the shape was added: skip it.
        bool fits = true;
        for (auto& f : frames)
            fits = fits && f.deltaVertices.size() == outV.size() &&
                   (f.deltaNormals.empty() || f.deltaNormals.size() == outV.size());
        if (!fits) continue;
        // Segment [wa, wb] with deltas A -> B; below the first frame A is zero.
        size_t k = 0;
        while (k + 1 < frames.size() && w > frames[k].weight) ++k;
        // With frames at 50 and 100, a weight of 75 stops at k = 1: wa = 50, span = 50 and t =
        // 0.5, halfway between the two frames' deltas. A weight of 25 stays at k = 0 and takes
        // half of the first frame's deltas.
        const BlendShapeFrame& b = frames[k];
        const BlendShapeFrame* a = k > 0 ? &frames[k - 1] : nullptr;
        float wa = a ? a->weight : 0.f;
        float span = b.weight - wa;
        // t can pass 1: a weight of 100 against a single frame at 50 gives 2 and extends the
        // deltas. The fallback of 1 covers a first frame whose weight is not above zero.
        float t = span > 0 ? (w - wa) / span : 1.f;
        for (size_t i = 0; i < outV.size(); ++i) {
            Vector3 da = a ? a->deltaVertices[i] : kZero3;
            // Added to the running result, so several active shapes sum up.
            outV[i] += da + (b.deltaVertices[i] - da) * t;
        }
        // Normals stay as they are when the frame has no normal deltas or the mesh's normals do
        // not match its vertices. The sums are not normalised again.
        if (!b.deltaNormals.empty() && outN.size() == outV.size()) {
            for (size_t i = 0; i < outN.size(); ++i) {
                Vector3 da = a && !a->deltaNormals.empty() ? a->deltaNormals[i] : kZero3;
                outN[i] += da + (b.deltaNormals[i] - da) * t;
            }
        }
    }
}

void Mesh::RecalculateNormals() {
    // Into the normals' own buffer: a mesh reshaped every frame allocates nothing.
    std::vector<Vector3>& acc = normals;
    // acc is the normals field itself, so the previous normals are lost here.
    acc.assign(vertices.size(), kZero3);
    for (auto& sub : submeshes_)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            size_t a = static_cast<size_t>(sub[i]), b = static_cast<size_t>(sub[i + 1]),
                   c = static_cast<size_t>(sub[i + 2]);
            // The vertices may have shrunk since the triangles were set; such triangles are
            // skipped. A negative index becomes a huge size_t and is caught as well.
            if (a >= acc.size() || b >= acc.size() || c >= acc.size()) continue;
            Vector3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            acc[a] += n;
            acc[b] += n;
            acc[c] += n;
        }
    // Not Normalized(): tiny meshes have face normals far below its zero cut-off.
    for (auto& n : acc) {
        // A vertex in no triangle, or whose face normals cancel out, gets a zero normal instead of
        // a division by zero.
        float len = glm::length(n);
        n = len > 1e-30f ? n / len : kZero3;
    }
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    // One submesh must remain so that SetTriangles(list, 0) works straight after a Clear.
    submeshes_.assign(1, {});
    blendShapes_.clear();
    bounds = Bounds();
}

}  // namespace engine
