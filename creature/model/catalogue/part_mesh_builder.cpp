/*
 * Builds body part meshes from numeric shape descriptions. BuildShapeMesh checks each shape,
 * appends it around the origin to a shared MeshParts, lets Place move it into position, and
 * finally has ToMesh hand the streams to an engine mesh. BuildLimbMesh fills the same streams with
 * one tube along z, adding bone weights, bind poses and a bulge shape per bone. Vertices must be
 * added before the triangles that use them, because winding is decided from positions and normals
 * already stored. AddStretchShapes works on a finished mesh and derives its shapes from the
 * vertices found there.
 */
#include "creature/model/catalogue/part_mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace vexmold {

using engine::BoneWeight;
using engine::Mat3;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

// Vertex streams and triangles while a mesh is put together.
struct MeshParts {
    // Positions, normals and uvs grow together, one entry per vertex. `weights` is either empty,
    // for an unskinned mesh, or just as long.
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<BoneWeight> weights;
    // One index list per material slot, three indices to a triangle. It must be sized before the
    // first triangle is added.
    std::vector<std::vector<std::uint32_t>> submeshes;

    // Returns the new vertex's index. It leaves `weights` alone, so code that builds a skinned
    // mesh has to add the matching weight itself.
    std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    // Faces the triangle the way its vertex normals point; drops it when it has no area.
    void Triangle(int submesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // The cross product is twice the area long, so this drops triangles with an area below
        // 5e-11. Collapsed quads rely on it: at a sphere's top pole, one of the quad's two
        // triangles has two corners in the same place and vanishes.
        if (glm::dot(face, face) < 1e-20f) return;
        // The summed vertex normals decide the front, so callers may pass corners in either
        // direction. The normals must already point outwards.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.0f) std::swap(b, c);
        auto& indices = submeshes[static_cast<std::size_t>(submesh)];
        indices.insert(indices.end(), {a, b, c});
    }
    // Four corners in order around the quad.
    void Quad(int submesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(submesh, a, b, c);
        Triangle(submesh, a, c, d);
    }
    // A grid of `rows` + 1 rows of `columns` + 1 vertices starting at `first`.
    void Grid(int submesh, std::uint32_t first, int rows, int columns) {
        // One more than `columns`, because the first vertex of a row is repeated at its end to
        // give the texture seam its own u of 1. With 8 columns the stride is 9, and the cell at
        // row 1, column 2 has the corners 11, 12, 21 and 20.
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                const std::uint32_t a =
                    first + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j);
                Quad(submesh, a, a + 1, a + stride + 1, a + stride);
            }
        }
    }
    // A disc closing a ring of `segments` + 1 vertices starting at `ring`, facing `normal`.
    void Cap(int submesh, std::uint32_t ring, int segments, const Vec3& centre, const Vec3& normal,
             const BoneWeight* weight) {
        const std::uint32_t middle = Add(centre, normal, {0.5f, 0.5f});
        const std::uint32_t first = static_cast<std::uint32_t>(positions.size());
        // The ring is copied and not reused, since the cap needs its own flat normal and
        // disc-shaped uvs. Sharing vertices with the side would smooth the edge between them.
        for (int j = 0; j <= segments; ++j) {
            const Vec3 p = positions[ring + static_cast<std::uint32_t>(j)];
            const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            Add(p, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // Gives the weight to just the vertices added here, provided every earlier vertex already
        // has one. With null the list stays empty and the mesh unskinned.
        if (weight) weights.resize(positions.size(), *weight);
        for (int j = 0; j < segments; ++j) {
            Triangle(submesh, middle, first + static_cast<std::uint32_t>(j),
                     first + static_cast<std::uint32_t>(j) + 1);
        }
    }
};

void AddSphere(MeshParts& parts, const PartShape& s) {
    const std::uint32_t first = static_cast<std::uint32_t>(parts.positions.size());
    // With a single ring there would be only the two poles, and no triangle would have any area.
    const int rings = std::max(2, s.rings);
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= s.segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(s.segments);
            // A point on the unit sphere, with y up. It serves as the normal and, times the
            // radius, as the position, which works because the sphere is centred on the origin
            // until Place moves it.
            const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            parts.Add(n * s.radius, n,
                      {static_cast<float>(j) / static_cast<float>(s.segments),
                       1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    parts.Grid(s.material, first, rings, s.segments);
}

// The centre and orientation of a cone's axis at `t` (0..1 of its length).
void ConeFrame(const PartShape& s, float t, Vec3& centre, engine::Quat& turn) {
    const float total = s.bend * kDegToRad;
    // An almost straight cone gets a straight axis, as the curvature radius below would otherwise
    // divide by a bend of zero or close to it.
    if (std::abs(total) < 1e-4f) {
        centre = Vec3(0.0f, 0.0f, s.length * t);
        turn = engine::QuatIdentity();
        return;
    }
    // The axis is an arc of the cone's full length, so bending doesn't stretch it. Length 1 and
    // bend 90 degrees give a radius of 1 / 1.571 = 0.637 and a tip at y = z = 0.637.
    const float curvatureRadius = s.length / total;
    const float theta = total * t;
    centre = Vec3(0.0f, curvatureRadius * (1.0f - std::cos(theta)), curvatureRadius * std::sin(theta));
    // Tilts the ring's z axis along the arc's tangent, (0, sin theta, cos theta), so each ring
    // stays square to the axis. The negative sign turns it towards +y, the way the centre moves.
    turn = glm::angleAxis(-theta, engine::axis::Right);
}

void AddCone(MeshParts& parts, const PartShape& s) {
    const std::uint32_t first = static_cast<std::uint32_t>(parts.positions.size());
    const int rings = std::max(1, s.rings);
    // How far the side normals lean towards the tip. Radius 0.2, tip 0 and length 0.4 give 0.5,
    // and so a normal along (1, 0, 0.5). A length of zero gives 0 and avoids the division.
    const float slope = s.length > 0.0f ? (s.radius - s.tipRadius) / s.length : 0.0f;
    Vec3 centre;
    engine::Quat turn;
    for (int k = 0; k <= rings; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(rings);
        const float r = s.radius + (s.tipRadius - s.radius) * t;
        ConeFrame(s, t, centre, turn);
        for (int j = 0; j <= s.segments; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(s.segments);
            const Vec3 radial(std::cos(a), std::sin(a), 0.0f);
            parts.Add(centre + turn * (radial * r), turn * glm::normalize(Vec3(radial.x, radial.y, slope)),
                      {static_cast<float>(j) / static_cast<float>(s.segments), t});
        }
    }
    parts.Grid(s.material, first, rings, s.segments);
    ConeFrame(s, 0.0f, centre, turn);
    parts.Cap(s.material, first, s.segments, centre, turn * Vec3(0, 0, -1), nullptr);
    // A pointed tip needs no cap, as all its triangles would have no area.
    if (s.tipRadius > 1e-5f) {
        ConeFrame(s, 1.0f, centre, turn);
        // Start of the last ring: with 4 rings and 8 segments, 4 × 9 = 36 vertices after `first`.
        // The base cap was appended behind the side, so these indices haven't moved.
        parts.Cap(s.material, first + static_cast<std::uint32_t>(rings * (s.segments + 1)), s.segments,
                  centre, turn * Vec3(0, 0, 1), nullptr);
    }
}

void AddFan(MeshParts& parts, const PartShape& s) {
    // Each blade takes two steps along the outline: odd points are tips at the full radius, even
    // points are notches pulled in by the scallop. Three blades, radius 1 and scallop 0.25 give
    // the radii 0.75, 1, 0.75, 1, 0.75, 1, 0.75.
    const int points = 2 * s.blades;
    const float spread = s.spread * kDegToRad;
    // The fan lies in the xz plane, opening evenly to both sides of +z. Top and bottom have
    // separate vertices because their normals are opposite; Triangle winds each side to suit.
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? s.thickness * 0.5f : -s.thickness * 0.5f;
        const Vec3 normal(0.0f, side == 0 ? 1.0f : -1.0f, 0.0f);
        const std::uint32_t middle = parts.Add({0.0f, y, 0.0f}, normal, {0.5f, 0.0f});
        const std::uint32_t first = static_cast<std::uint32_t>(parts.positions.size());
        for (int i = 0; i <= points; ++i) {
            const float a = -spread * 0.5f + spread * static_cast<float>(i) / static_cast<float>(points);
            const float r = (i % 2 == 1) ? s.radius : s.radius * (1.0f - s.scallop);
            const Vec3 p(r * std::sin(a), y, r * std::cos(a));
            parts.Add(p, normal, {0.5f + 0.5f * p.x / s.radius, p.z / s.radius});
        }
        for (int i = 0; i < points; ++i) {
            parts.Triangle(s.material, middle, first + static_cast<std::uint32_t>(i),
                           first + static_cast<std::uint32_t>(i) + 1);
        }
    }
}

// Moves the vertices from `from` on into place; a mirroring scale turns the triangles from
// `firstIndex` (per submesh) round, so that they still face outwards.
void Place(MeshParts& parts, std::size_t from, const std::vector<std::size_t>& firstIndex,
           const PartShape& s) {
    const Mat4 m = engine::TRS(s.position, engine::Euler(s.rotation), s.scale);
    const Mat3 linear(m);
    const float determinant = glm::determinant(linear);
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling. A
    // scale of zero on an axis has no inverse, so the plain matrix is used instead.
    const Mat3 normalMatrix = determinant != 0.0f ? glm::transpose(glm::inverse(linear)) : linear;
    // Triangle settled the winding before the shape was placed, so a mirroring scale such as (-1,
    // 1, 1), with determinant -1, has turned it inside out. Starting at `firstIndex` leaves the
    // triangles of earlier shapes alone.
    if (determinant < 0.0f) {
        for (std::size_t sub = 0; sub < parts.submeshes.size(); ++sub) {
            auto& indices = parts.submeshes[sub];
            for (std::size_t i = firstIndex[sub]; i + 2 < indices.size(); i += 3)
                std::swap(indices[i + 1], indices[i + 2]);
        }
    }
    for (std::size_t v = from; v < parts.positions.size(); ++v) {
        parts.positions[v] = Vec3(m * engine::Vec4(parts.positions[v], 1.0f));
        const Vec3 n = normalMatrix * parts.normals[v];
        const float length = glm::length(n);
        // A normal flattened to nothing becomes zero, not the NaN that dividing by its length
        // would give.
        parts.normals[v] = length > 1e-12f ? n / length : Vec3(0.0f);
    }
}

// Moves the streams out of `parts`, which is spent afterwards. A caller that still needs the
// positions must copy them first.
std::shared_ptr<engine::Mesh> ToMesh(MeshParts& parts, std::string name) {
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    // Past this limit 16-bit indices can't reach every vertex. The format is chosen before any
    // triangles are handed over.
    if (parts.positions.size() > engine::Mesh::kMaxUInt16Index)
        mesh->SetIndexFormat(engine::IndexFormat::UInt32);
    mesh->SetVertices(std::move(parts.positions));
    mesh->SetNormals(std::move(parts.normals));
    mesh->SetUVs(0, std::move(parts.uvs));
    if (!parts.weights.empty()) mesh->SetBoneWeights(std::move(parts.weights));
    mesh->SetSubMeshCount(static_cast<int>(parts.submeshes.size()));
    for (std::size_t s = 0; s < parts.submeshes.size(); ++s)
        mesh->SetTriangles(std::move(parts.submeshes[s]), static_cast<int>(s));
    mesh->RecalculateBounds();
    return mesh;
}

// Guards what the Add functions take for granted: segments and blades are divisors, the radius
// divides the fan's uvs, and the material indexes the submesh list. A NaN radius fails too, since
// it is not greater than zero. Throws before the shape has added anything.
void CheckShape(const PartShape& s, int submeshCount) {
    const bool ok = s.segments >= PartShapeLimits::kMinSegments &&
                    s.segments <= PartShapeLimits::kMaxSegments && s.rings >= 1 &&
                    s.rings <= PartShapeLimits::kMaxRings && s.blades >= 1 &&
                    s.blades <= PartShapeLimits::kMaxBlades && s.material >= 0 && s.material < submeshCount &&
                    s.radius > 0.0f;
    if (!ok) throw std::invalid_argument("a part shape is outside its limits");
}

}  // namespace

std::shared_ptr<engine::Mesh> BuildShapeMesh(const std::vector<PartShape>& shapes, int submeshCount,
                                             std::string name) {
    if (submeshCount < 1 || shapes.size() > static_cast<std::size_t>(PartShapeLimits::kMaxShapes)) {
        throw std::invalid_argument("a part mesh needs one to a few dozen shapes and at least one material");
    }
    MeshParts parts;
    parts.submeshes.resize(static_cast<std::size_t>(submeshCount));
    for (const PartShape& shape : shapes) {
        CheckShape(shape, submeshCount);
        // Marks where this shape begins in the vertices and in every index list, so that Place
        // touches this shape only.
        const std::size_t from = parts.positions.size();
        std::vector<std::size_t> firstIndex;
        for (const auto& indices : parts.submeshes) firstIndex.push_back(indices.size());
        switch (shape.kind) {
            case PartShapeKind::Sphere:
                AddSphere(parts, shape);
                break;
            case PartShapeKind::Cone:
                AddCone(parts, shape);
                break;
            case PartShapeKind::Fan:
                AddFan(parts, shape);
                break;
        }
        Place(parts, from, firstIndex, shape);
    }
    return ToMesh(parts, std::move(name));
}

std::string LimbBulgeShapeName(int bone) { return "bulge-" + std::to_string(bone); }

std::shared_ptr<engine::Mesh> BuildLimbMesh(const LimbShape& limb, std::string name) {
    // The lengths are tested as not greater than zero, which turns away NaN as well; a plain `<=
    // 0` would let it through.
    if (limb.bones < 1 || limb.bones > PartShapeLimits::kMaxBones ||
        limb.segments < PartShapeLimits::kMinSegments || limb.segments > PartShapeLimits::kMaxSegments ||
        limb.ringsPerBone < 1 || limb.ringsPerBone > PartShapeLimits::kMaxRings ||
        !(limb.boneLength > 0.0f) || !(limb.radius > 0.0f)) {
        throw std::invalid_argument("a limb shape is outside its limits");
    }
    MeshParts parts;
    parts.submeshes.resize(1);
    // Counts the bands between vertex rows: 3 bones with 4 rings each give 12 bands and 13 rows.
    const int rings = limb.bones * limb.ringsPerBone;
    const float length = limb.boneLength * static_cast<float>(limb.bones);
    const float slope = (limb.radius - limb.tipRadius) / length;
    const int last = limb.bones - 1;
    for (int k = 0; k <= rings; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(rings);
        const float z = length * t;
        const float r = limb.radius + (limb.tipRadius - limb.radius) * t;
        // Each bone owns its middle; towards a joint the neighbour takes up to half.
        const float along = z / limb.boneLength;
        // At the far end `along` equals the bone count, one past the last index, so it is held at
        // the last bone. There f is 1, and with no further neighbour the last bone keeps the full
        // weight.
        const int b = std::min(last, static_cast<int>(std::floor(along)));
        const float f = along - static_cast<float>(b);
        BoneWeight w;
        w.boneIndex0 = b;
        w.weight0 = 1.0f;
        // The neighbour's share grows from 0 at the bone's middle to 0.5 at the joint. Just below
        // the joint, at 0.9, bone 0 gives 0.4 to bone 1; exactly on it, at 1.0, bone 1 gives 0.5
        // to bone 0. Both sides meet at half, so the skin doesn't jump.
        if (f < 0.5f && b > 0) {
            w.boneIndex1 = b - 1;
            w.weight1 = 0.5f - f;
        } else if (f > 0.5f && b < last) {
            w.boneIndex1 = b + 1;
            w.weight1 = f - 0.5f;
        }
        // Keeps the two weights adding up to 1; a ring without a neighbour stays fully with its
        // own bone.
        w.weight0 = 1.0f - w.weight1;
        for (int j = 0; j <= limb.segments; ++j) {
            const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(limb.segments);
            const Vec3 radial(std::cos(a), std::sin(a), 0.0f);
            parts.Add(Vec3(radial.x * r, radial.y * r, z), glm::normalize(Vec3(radial.x, radial.y, slope)),
                      {static_cast<float>(j) / static_cast<float>(limb.segments), t});
            // Add doesn't touch the weights, so one is pushed per vertex to keep the lists equally
            // long. Cap depends on that for its resize.
            parts.weights.push_back(w);
        }
    }
    parts.Grid(0, 0, rings, limb.segments);
    BoneWeight toFirst;
    BoneWeight toLast;
    toLast.boneIndex0 = last;
    toFirst.weight0 = toLast.weight0 = 1.0f;
    // Each cap follows the bone at its end alone and so stays flat when the limb bends.
    parts.Cap(0, 0, limb.segments, Vec3(0.0f), Vec3(0, 0, -1), &toFirst);
    parts.Cap(0, static_cast<std::uint32_t>(rings * (limb.segments + 1)), limb.segments, Vec3(0, 0, length),
              Vec3(0, 0, 1), &toLast);

    // Positions before the mesh takes them, for the bulge shapes.
    const std::vector<Vec3> positions = parts.positions;
    auto mesh = ToMesh(parts, std::move(name));
    std::vector<Mat4> bindposes;
    for (int b = 0; b < limb.bones; ++b) {
        // Undoes the bone's rest position at z = b × boneLength. With a bone length of 0.5, bone 2
        // rests at z = 1 and gets a shift of -1.
        bindposes.push_back(glm::translate(Mat4(1.0f), Vec3(0, 0, -limb.boneLength * static_cast<float>(b))));
    }
    mesh->SetBindposes(std::move(bindposes));
    for (int b = 0; b < limb.bones; ++b) {
        const float middle = limb.boneLength * (static_cast<float>(b) + 0.5f);
        std::vector<Vec3> deltas(positions.size(), Vec3(0.0f));
        for (std::size_t v = 0; v < positions.size(); ++v) {
            const Vec3& p = positions[v];
            const float planar = std::sqrt(p.x * p.x + p.y * p.y);
            // Points on the axis, such as the cap centres, have no outward direction. They keep a
            // zero delta, which also avoids a division by zero.
            if (planar < 1e-5f) continue;
            // The bulge fades as a raised cosine along the limb. At the bone's middle the delta
            // equals the radius, which doubles it at full weight; half a bone away, at the joint,
            // it is half of that, and from one bone length on it is zero. Between two middles,
            // equal bulges on both bones add up to an even thickening.
            const float phi = kPi * std::clamp((p.z - middle) / limb.boneLength, -1.0f, 1.0f);
            deltas[v] = Vec3(p.x / planar, p.y / planar, 0.0f) * planar * 0.5f * (1.0f + std::cos(phi));
        }
        // Added in bone order and before any other shape, so that the bulge of bone b gets blend
        // shape index b.
        mesh->AddBlendShapeFrame(LimbBulgeShapeName(b), 100.0f, std::move(deltas));
    }
    return mesh;
}

// The view points at string literals in a static table, so callers may keep it. An axis other than
// 0, 1 or 2 throws before the table is read.
std::string_view StretchShapeName(int axis, bool positive) {
    static constexpr std::string_view kNames[3][2] = {{"stretch-x-negative", "stretch-x-positive"},
                                                      {"stretch-y-negative", "stretch-y-positive"},
                                                      {"stretch-z-negative", "stretch-z-positive"}};
    if (axis < 0 || axis > 2) throw std::out_of_range("stretch axis");
    return kNames[axis][positive ? 1 : 0];
}

// Appends two shapes for each allowed axis and none for the others. Called on a limb, it has to
// follow BuildLimbMesh, whose bulge shapes take the first indices.
void AddStretchShapes(engine::Mesh& mesh, Transformation transformations) {
    const Transformation axes[3] = {Transformation::StretchX, Transformation::StretchY,
                                    Transformation::StretchZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (!HasFlags(transformations, axes[axis])) continue;
        for (bool positive : {false, true}) {
            // At full weight the positive shape doubles the coordinate and the negative one halves
            // it: 0.4 becomes 0.8 or 0.2. The stretch is measured from the mesh origin, so
            // vertices at 0 on that axis stay put.
            const float factor = positive ? 1.0f : -0.5f;
            std::vector<Vec3> deltas(mesh.Vertices().size(), Vec3(0.0f));
            for (std::size_t v = 0; v < deltas.size(); ++v)
                deltas[v][axis] = mesh.Vertices()[v][axis] * factor;
            mesh.AddBlendShapeFrame(StretchShapeName(axis, positive), 100.0f, std::move(deltas));
        }
    }
}

}  // namespace vexmold
