/*
 * Stores a mesh's streams, triangles and blend shapes, and checks them on the way in so that later
 * readers can index without checks. Positions come first: the other per-vertex streams, the
 * triangles and the blend-shape offsets are all checked against the current vertex count, and
 * changing that count discards what no longer fits. Bad input throws before the stored stream or
 * index list is replaced. Changes to positions, normals, colours, UVs and indices also raise the
 * version number. Bounds and normals are derived only on request, so they must be recalculated
 * after the positions change.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/render/skinning_kernel.h"

namespace engine {

void Mesh::CheckStream(std::size_t size, const char* what) const {
    // Size 0 passes because an empty stream means the mesh does not have it.
    if (size != 0 && size != vertices_.size()) {
        throw std::invalid_argument(
            fmt::format("Mesh '{}': {} has {} values for {} vertices", Name(), what, size, vertices_.size()));
    }
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    // Raised before any check, here and in the other setters that count versions, so a call that
    // throws raises it too; a higher version does not prove that the data differs.
    ++version_;
    const bool countChanged = vertices.size() != vertices_.size();
    vertices_ = std::move(vertices);
    // With the same count everything else stays, including normals computed from the old
    // positions.
    if (!countChanged) return;
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    for (auto& uv : uvs_) uv.clear();
    boneWeights_.clear();
    blendShapes_.clear();
    for (auto& indices : submeshes_) {
        // Tests against the new count, since the vertices are already replaced. Going from 100 to
        // 50 vertices, a submesh that uses index 60 is emptied as a whole, while one that uses
        // only 0 to 49 is kept. Emptied submeshes keep their place, so submesh numbers do not
        // shift.
        const bool pointsPast = std::any_of(indices.begin(), indices.end(),
                                            [&](std::uint32_t i) { return i >= vertices_.size(); });
        if (pointsPast) indices.clear();
    }
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
    ++version_;
    CheckStream(normals.size(), "normals");
    normals_ = std::move(normals);
}

void Mesh::SetTangents(std::vector<Vec4> tangents) {
    CheckStream(tangents.size(), "tangents");
    tangents_ = std::move(tangents);
}

void Mesh::SetColors(std::vector<Color> colors) {
    ++version_;
    CheckStream(colors.size(), "colours");
    colors_ = std::move(colors);
}

const std::vector<Vec2>& Mesh::UV(int channel) const {
    if (channel < 0 || channel >= kUvChannels) throw std::out_of_range(fmt::format("UV channel {}", channel));
    return uvs_[static_cast<std::size_t>(channel)];
}

void Mesh::SetUVs(int channel, std::vector<Vec2> uvs) {
    ++version_;
    if (channel < 0 || channel >= kUvChannels) throw std::out_of_range(fmt::format("UV channel {}", channel));
    CheckStream(uvs.size(), "UVs");
    uvs_[static_cast<std::size_t>(channel)] = std::move(uvs);
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    CheckStream(weights.size(), "bone weights");
    boneWeights_ = std::move(weights);
}

void Mesh::SetIndexFormat(IndexFormat format) {
    ++version_;
    // Only narrowing can fail. The throw comes before the format is stored, so a refused mesh
    // keeps its old format.
    if (format == IndexFormat::UInt16) {
        for (const auto& indices : submeshes_) {
            if (std::any_of(indices.begin(), indices.end(),
                            [](std::uint32_t i) { return i > kMaxUInt16Index; })) {
                throw std::invalid_argument(fmt::format(
                    "Mesh '{}' has indices above {} and cannot use 16-bit indices", Name(), kMaxUInt16Index));
            }
        }
    }
    indexFormat_ = format;
}

void Mesh::SetSubMeshCount(int count) {
    ++version_;
    // Must come before the cast, which would turn -1 into a huge size.
    if (count < 0) throw std::invalid_argument("negative submesh count");
    submeshes_.resize(static_cast<std::size_t>(count));
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
    ++version_;
    if (submesh < 0 || submesh >= SubMeshCount()) {
        throw std::out_of_range(fmt::format("Mesh '{}' has no submesh {}", Name(), submesh));
    }
    // An empty list passes this and the loop below, which makes it the way to empty one submesh.
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument(
            fmt::format("Mesh '{}': {} indices are not whole triangles", Name(), indices.size()));
    }
    for (std::uint32_t i : indices) {
        if (i >= vertices_.size()) {
            throw std::out_of_range(
                fmt::format("Mesh '{}': index {} is past its {} vertices", Name(), i, vertices_.size()));
        }
        // Matters only for meshes of more than 65536 vertices: with 80000 vertices, index 70000
        // passes the test above but does not fit in 16 bits.
        if (indexFormat_ == IndexFormat::UInt16 && i > kMaxUInt16Index) {
            throw std::out_of_range(fmt::format("Mesh '{}': index {} needs 32-bit indices", Name(), i));
        }
    }
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= SubMeshCount()) {
        throw std::out_of_range(fmt::format("Mesh '{}' has no submesh {}", Name(), submesh));
    }
    return submeshes_[static_cast<std::size_t>(submesh)];
}

std::vector<std::uint32_t> Mesh::Triangles() const {
    std::vector<std::uint32_t> all;
    all.reserve(IndexCount());
    // Indices can be joined as they are, because all submeshes index the same vertex array.
    for (const auto& indices : submeshes_) all.insert(all.end(), indices.begin(), indices.end());
    return all;
}

std::size_t Mesh::IndexCount() const {
    std::size_t count = 0;
    for (const auto& indices : submeshes_) count += indices.size();
    return count;
}

namespace {

// Vertices [first, last) outside which every offset is zero, compared bit for bit (a -0 offset
// counts as moving, which is harmless). Whole blocks are compared against zeros first, so that the
// long still stretches of a local shape cost little.
std::pair<std::size_t, std::size_t> MovingRange(const std::vector<Vec3>& deltas) {
    // The byte comparison below needs this: padding inside Vec3 could hold non-zero bytes and make
    // a still vertex look moving.
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "offsets are tightly packed");
    constexpr std::size_t kBlock = 64;
    static const unsigned char zeros[kBlock * sizeof(Vec3)] = {};
    const std::size_t count = deltas.size();
    auto still = [&](std::size_t first, std::size_t n) {
        return std::memcmp(deltas.data() + first, zeros, n * sizeof(Vec3)) == 0;
    };
    // With 200 offsets of which only number 130 moves, the block steps reach 128 and the single
    // steps 130. From the back, one block step goes from 200 to 136 and single steps end at 131,
    // giving [130, 131). If nothing moves, both ends equal the count.
    std::size_t first = 0;
    while (first + kBlock <= count && still(first, kBlock)) first += kBlock;
    while (first < count && still(first, 1)) ++first;
    std::size_t last = count;
    while (last >= first + kBlock && still(last - kBlock, kBlock)) last -= kBlock;
    while (last > first && still(last - 1, 1)) --last;
    return {first, last};
}

}  // namespace

void Mesh::AddBlendShapeFrame(std::string_view name, float weight, std::vector<Vec3> deltaVertices,
                              std::vector<Vec3> deltaNormals, std::vector<Vec3> deltaTangents) {
    if (deltaVertices.size() != vertices_.size()) {
        throw std::invalid_argument(
            fmt::format("Blend shape '{}' of mesh '{}' has {} offsets for {} vertices", name, Name(),
                        deltaVertices.size(), vertices_.size()));
    }
    // Stream sizes are checked before the shape is looked up or added, so a stream of the wrong
    // size leaves no new shape behind.
    CheckStream(deltaNormals.size(), "blend-shape normals");
    CheckStream(deltaTangents.size(), "blend-shape tangents");
    const int index = GetBlendShapeIndex(name);
    BlendShape* shape = nullptr;
    if (index < 0) {
        shape = &blendShapes_.emplace_back(BlendShape{std::string(name), {}});
    } else {
        shape = &blendShapes_[static_cast<std::size_t>(index)];
        // Written as a negated "greater" so that a NaN weight is refused along with equal and
        // lower ones.
        if (!shape->frames.empty() && !(weight > shape->frames.back().weight)) {
            throw std::invalid_argument(
                fmt::format("Blend shape '{}': frame weight {} does not rise", name, weight));
        }
    }
    // The vertices the frame moves at all; shapes that bulge one region skip the rest when applied.
    std::size_t begin = deltaVertices.size();
    // Begin at the count and end at 0 form an empty range that the first moving stream replaces.
    // The result spans all three streams: positions moving in [10, 20) and normals in [8, 15) give
    // [8, 20).
    std::size_t end = 0;
    for (const auto* deltas : {&deltaVertices, &deltaNormals, &deltaTangents}) {
        const auto [first, last] = MovingRange(*deltas);
        // Skips streams without movement. An empty stream yields {0, 0}, which would otherwise
        // pull begin down to 0, and an all-zero one yields its count twice, which would push end
        // up to the count.
        if (first < last) {
            begin = std::min(begin, first);
            end = std::max(end, last);
        }
    }
    if (begin >= end) begin = end = 0;
    shape->frames.push_back(
        {weight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents), begin, end});
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < blendShapes_.size(); ++i) {
        if (blendShapes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& Mesh::GetBlendShapeName(int index) const {
    // A negative index becomes a huge one in the cast, so at() throws std::out_of_range for it as
    // well.
    return blendShapes_.at(static_cast<std::size_t>(index)).name;
}

int Mesh::GetBlendShapeFrameCount(int index) const {
    return static_cast<int>(blendShapes_.at(static_cast<std::size_t>(index)).frames.size());
}

float Mesh::GetBlendShapeFrameWeight(int index, int frame) const {
    return blendShapes_.at(static_cast<std::size_t>(index)).frames.at(static_cast<std::size_t>(frame)).weight;
}

void Mesh::ApplyBlendShape(int index, float weight, std::vector<Vec3>& positions, std::vector<Vec3>* normals,
                           std::vector<Vec4>* tangents) const {
    // Unlike the getters above, a bad index or a position count that differs from the mesh's is
    // ignored without an error.
    if (index < 0 || index >= BlendShapeCount() || positions.size() != vertices_.size()) return;
    // The engine:: prefix is needed: inside the class the plain name finds this member instead of
    // the free function. Null streams are passed on as empty spans.
    engine::ApplyBlendShape(blendShapes_[static_cast<std::size_t>(index)], weight, positions,
                            normals ? std::span<Vec3>(*normals) : std::span<Vec3>(),
                            tangents ? std::span<Vec4>(*tangents) : std::span<Vec4>());
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero, so the origin is not drawn into the box: x values
    // from 5 to 8 give 5..8, not 0..8.
    Vec3 lo = vertices_.front();
    Vec3 hi = vertices_.front();
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    ++version_;
    std::vector<Vec3> normals(vertices_.size(), Vec3(0.0f));
    for (const auto& indices : submeshes_) {
        // The indices need no range check, since SetTriangles and SetVertices keep them below the
        // vertex count.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const std::uint32_t i0 = indices[t];
            const std::uint32_t i1 = indices[t + 1];
            const std::uint32_t i2 = indices[t + 2];
            // Left-handed, clockwise front faces: (b - a) x (c - a) points out of the front.
            const Vec3 faceNormal = glm::cross(vertices_[i1] - vertices_[i0], vertices_[i2] - vertices_[i0]);
            // The cross product is added unnormalised, and its length is twice the triangle's
            // area, which gives the area weighting: triangles of area 2 and 0.5 add vectors of
            // length 4 and 1. Vertices at the same position but with different indices are summed
            // separately, so the edge between them stays hard.
            normals[i0] += faceNormal;
            normals[i1] += faceNormal;
            normals[i2] += faceNormal;
        }
    }
    for (Vec3& n : normals) {
        const float length = glm::length(n);
        // Also catches sums that cancel out, such as two equal triangles facing opposite ways,
        // where dividing by a length near 0 would give unusable values.
        n = length > 1e-12f ? n / length : Vec3(0.0f);
    }
    normals_ = std::move(normals);
}

void Mesh::Clear() {
    ++version_;
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    for (auto& uv : uvs_) uv.clear();
    boneWeights_.clear();
    bindposes_.clear();
    // Empties each submesh but keeps their number, and the index format stays as well, so
    // triangles can be set again without calling SetSubMeshCount.
    for (auto& indices : submeshes_) indices.clear();
    blendShapes_.clear();
    bounds_ = Bounds();
}

}  // namespace engine
