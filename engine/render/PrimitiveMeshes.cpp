/*
 * Builds simple shapes as meshes and creates objects that draw them. Each shape function adds
 * vertices with normals and uvs to a Builder, names triangles by vertex index and ends with
 * Finish, which hands the arrays to a new Mesh. Round shapes go through Revolve, which turns a
 * profile of rows about the y axis. Shared keeps one default-sized mesh per type, and
 * CreatePrimitive uses it instead of building its own.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Collects vertices and orients each triangle so that its face normal points
// the way its vertex normals do (clockwise seen from outside).
struct Builder {
    // Parallel arrays with one entry per vertex; tris holds indices into them, three per triangle.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;

    int Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        Vector3 face = Cross(v[b] - v[a], v[c] - v[a]);
        if (glm::length(face) < 1e-12f) return;  // degenerate (sphere poles)
        // Compares the face with the sum of its corner normals, so callers may pass either order.
        // Corners (0, 0, 0), (1, 0, 0), (0, 1, 0) give a face along +z; with normals along -z the
        // product is negative, and b and c are swapped.
        if (Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    void QuadTris(int a, int b, int c, int d) {  // a-b-c-d around the quad
        // The quad is split along a-c, so the corners must come in order around it. Passed
        // crosswise, the two triangles would overlap and leave part of it open.
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        // The arrays are moved out, so Finish has to be the last call on a Builder.
        m->SetVertices(std::move(v));
        m->normals = std::move(n);
        m->uv = std::move(uv);
        m->SetTriangles(std::move(tris));
        return m;
    }
};

// A ring of latitude rows on a surface of revolution about y.
void Revolve(Builder& b, const std::vector<std::pair<Vector2, Vector2>>& profile, int segments,
             const std::vector<float>& vs) {
    // profile: (radius, y) and the (radial, y) normal of each row.
    int rowStart = static_cast<int>(b.v.size());
    // Starting from rowStart rather than 0 lets the surface follow vertices already in the
    // builder.
    for (size_t r = 0; r < profile.size(); ++r) {
        auto [ry, nry] = profile[r];
        // The last column repeats the first one's position with u = 1 instead of 0. Sharing those
        // vertices would squeeze the whole texture backwards into the last strip.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments, a = u * 2 * Mathf::PI;
            Vector3 dir(std::cos(a), 0, std::sin(a));
            b.Add(Vector3(dir.x * ry.x, ry.y, dir.z * ry.x), Normalized(Vector3(dir.x * nry.x, nry.y, dir.z * nry.x)),
                  Vector2(u, vs[r]));
        }
    }
    int w = segments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // Each row has w vertices. With 4 segments w is 5, so row 1, segment 2 gives offset 7
            // and the quad 7, 8, 13, 12: two neighbours in this row, then the two above them in
            // the next.
            int a = rowStart + static_cast<int>(r) * w + s;
            b.QuadTris(a, a + 1, a + 1 + w, a + w);
        }
}

void Cap(Builder& b, float radius, float y, float ny, int segments) {
    // The disc gets vertices of its own because its normals point along y; sharing the side's rim
    // would shade the edge as if it were rounded.
    int c = b.Add(Vector3(0, y, 0), Vector3(0, ny, 0), Vector2(0.5f, 0.5f));
    int first = static_cast<int>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = static_cast<float>(s) / segments * 2 * Mathf::PI;
        // The uvs trace a circle of radius 0.5 about the texture's middle, so angle 0 lands on (1,
        // 0.5).
        b.Add(Vector3(std::cos(a) * radius, y, std::sin(a) * radius), Vector3(0, ny, 0),
              Vector2(0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f));
    }
    for (int s = 0; s < segments; ++s) b.Tri(c, first + s, first + s + 1);
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMeshes::Box(const Vector3& size) {
    Builder b;
    Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes (u right, v up seen from outside).
    const std::array<std::array<Vector3, 3>, 6> faces{{
        {Vector3(0, 0, -1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {Vector3(-1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
        {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
    }};
    for (auto& [n, u, v] : faces) {
        int i[4];
        const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            // Maps corner values 0 and 1 to -1 and 1 along the face's axes, then scales by the
            // half size. For size (2, 4, 6), corner (1, 0) of the -z face is (1, -1, -1) and ends
            // at (1, -2, -3). Each face adds four vertices of its own, which keeps the edges
            // sharp.
            Vector3 p = n + u * (corners[k].x * 2 - 1) + v * (corners[k].y * 2 - 1);
            i[k] = b.Add(p * h, n, corners[k]);
        }
        b.QuadTris(i[0], i[1], i[2], i[3]);
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Sphere(float radius, int lon, int lat) {
    // Fewer than 3 segments around or 2 bands from pole to pole would enclose no volume.
    lon = std::max(lon, 3);
    lat = std::max(lat, 2);
    Builder b;
    std::vector<std::pair<Vector2, Vector2>> profile;
    std::vector<float> vs;
    for (int r = 0; r <= lat; ++r) {
        // Rows run from the bottom pole to the top: with lat 2 the angles are -90, 0 and 90
        // degrees.
        float t = static_cast<float>(r) / lat, a = -Mathf::PI / 2 + t * Mathf::PI;
        Vector2 rn(std::cos(a), std::sin(a));
        // On a sphere about the origin, the unit direction serves as the normal and, times the
        // radius, as the position.
        profile.push_back({rn * radius, rn});
        vs.push_back(t);
    }
    Revolve(b, profile, lon, vs);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    float h = height * 0.5f;
    // Two rows make the wall, both with normals pointing straight out; the caps below bring their
    // own rims.
    Revolve(b, {{{radius, -h}, {1, 0}}, {{radius, h}, {1, 0}}}, segments, {0, 1});
    Cap(b, radius, h, 1, segments);
    Cap(b, radius, -h, -1, segments);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    Builder b;
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below twice
    // the radius is clamped to 0, which leaves a sphere of that radius.
    float half = std::max(height * 0.5f - radius, 0.f);
    std::vector<std::pair<Vector2, Vector2>> profile;
    std::vector<float> vs;
    float total = 2 * half + 2 * radius;
    auto addRow = [&](float a, float yOffset) {
        Vector2 rn(std::cos(a), std::sin(a));
        Vector2 p(rn.x * radius, rn.y * radius + yOffset);
        profile.push_back({p, rn});
        // v follows the height, not the row number, so the texture isn't stretched over the long
        // wall. With half and radius 0.5, the lower rim at y = -0.5 gets 0.5 / 2 = 0.25.
        vs.push_back(total > 0 ? (p.y + half + radius) / total : 0);
    };
    for (int r = 0; r <= capRings; ++r) addRow(-Mathf::PI / 2 + Mathf::PI / 2 * r / capRings, -half);
    // Both loops include the row at angle 0, once at -half and once at +half; the strip that
    // Revolve puts between these two rows is the straight wall.
    for (int r = 0; r <= capRings; ++r) addRow(Mathf::PI / 2 * r / capRings, half);
    Revolve(b, profile, segments, vs);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Plane(float size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    int w = subdivisions + 1;
    for (int z = 0; z <= subdivisions; ++z)
        for (int x = 0; x <= subdivisions; ++x) {
            Vector2 t(static_cast<float>(x) / subdivisions, static_cast<float>(z) / subdivisions);
            b.Add(Vector3((t.x - 0.5f) * size, 0, (t.y - 0.5f) * size), Vector3(0, 1, 0), t);
        }
    for (int z = 0; z < subdivisions; ++z)
        for (int x = 0; x < subdivisions; ++x) {
            int a = z * w + x;
            // Walks around the cell. With 2 subdivisions w is 3, so cell x 1, z 1 has a = 4 and
            // the corners 4, 7, 8, 5.
            b.QuadTris(a, a + w, a + w + 1, a + 1);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Quad(float size) {
    Builder b;
    float h = size * 0.5f;
    int a = b.Add({-h, -h, 0}, {0, 0, -1}, {0, 0});
    int c = b.Add({h, -h, 0}, {0, 0, -1}, {1, 0});
    int d = b.Add({-h, h, 0}, {0, 0, -1}, {0, 1});
    int e = b.Add({h, h, 0}, {0, 0, -1}, {1, 1});
    // The corners were added row by row, so they are reordered here to go around the quad; a, c,
    // d, e would cross over. The normals make it face -z.
    b.QuadTris(a, d, e, c);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> PrimitiveMeshes::Shared(PrimitiveType type) {
    // Each mesh is built on first request and then handed to every caller, so changing it changes
    // all objects that use it. Code that needs to edit one should build its own with the shape
    // functions.
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& m = cache[static_cast<size_t>(type)];
    if (!m) {
        switch (type) {
            case PrimitiveType::Sphere:
                m = Sphere();
                break;
            case PrimitiveType::Capsule:
                m = Capsule();
                break;
            case PrimitiveType::Cylinder:
                m = Cylinder();
                break;
            case PrimitiveType::Cube:
                m = Box();
                break;
            case PrimitiveType::Plane:
                m = Plane();
                break;
            case PrimitiveType::Quad:
                m = Quad();
                break;
        }
    }
    return m;
}

GameObject* CreatePrimitive(PrimitiveType type, std::string name, Transform* parent) {
    // Indexed by the enum's value, so the order has to match PrimitiveType; a new type also needs
    // a larger cache and a case in Shared.
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    if (name.empty()) name = names[static_cast<int>(type)];
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMeshes::Shared(type);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Default());
    return go;
}

}  // namespace engine
