/*
 * Builds a capsule mesh along +z ring by ring, then the triangles, UVs and normals, and separately
 * the bulge offsets of one bone. BodyMeshLayout::Of validates the shape and derives the sizes that
 * the builder's streams must match exactly. Positions come before normals, which are computed from
 * them, and the triangles rely on the ring order. Nothing is kept between calls; the results go
 * only into the caller's spans.
 */
#include "creature/model/body_mesh_kernel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace vexmold {

using engine::BoneWeight;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;

// The match is exact: a span that is too long is refused just like one that is too short.
template <class T>
void CheckSize(std::span<T> stream, int expected, const char* what) {
    if (stream.size() != static_cast<std::size_t>(expected)) {
        throw std::invalid_argument(
            fmt::format("Body mesh: {} holds {} values, not {}", what, stream.size(), expected));
    }
}

// A NaN would pass straight through std::clamp, so a value that is not finite becomes 0 first.
float Clamp01(float value) { return std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f); }

BoneWeight OneBone(int bone) {
    BoneWeight weight;
    weight.weight0 = 1.0f;
    weight.boneIndex0 = bone;
    return weight;
}

}  // namespace

// With 20 segments, 8 rings and 2 bones, capRings is 10, the last ring is 2 * 8 + 2 * 10 = 36, and
// there are 37 * 21 = 777 vertices and 2 * 20 * 35 = 1400 triangles.
BodyMeshLayout BodyMeshLayout::Of(const BodyMeshShape& shape) {
    if (shape.segments < 2 || shape.segments > kMaxSegments) {
        throw std::invalid_argument(
            fmt::format("Body mesh: {} segments (2 to {})", shape.segments, kMaxSegments));
    }
    if (shape.rings < 1 || shape.rings > kMaxRings) {
        throw std::invalid_argument(
            fmt::format("Body mesh: {} rings per bone (1 to {})", shape.rings, kMaxRings));
    }
    if (shape.bones < 1 || shape.bones > kMaxBones) {
        throw std::invalid_argument(fmt::format("Body mesh: {} bones (1 to {})", shape.bones, kMaxBones));
    }
    if (!std::isfinite(shape.radius) || !(shape.radius > 0.0f)) {
        throw std::invalid_argument(fmt::format("Body mesh: radius {}", shape.radius));
    }
    if (!std::isfinite(shape.length) || !(shape.length > 0.0f)) {
        throw std::invalid_argument(fmt::format("Body mesh: bone length {}", shape.length));
    }
    BodyMeshLayout layout;
    // An odd segment count rounds down, so 5 segments give 2 cap rings; the lower bound of 2
    // segments keeps this at 1 or more.
    layout.capRings = shape.segments / 2;
    layout.ringVertexCount = shape.segments + 1;
    const int lastRing = shape.bones * shape.rings + 2 * layout.capRings;  // R
    layout.ringCount = lastRing + 1;
    layout.vertexCount = layout.ringCount * layout.ringVertexCount;
    // Two fans and the quads between rings 1 and R - 1.
    layout.triangleCount = 2 * shape.segments * (lastRing - 1);
    return layout;
}

Vec2 BodyUvTiling(const BodyMeshShape& shape, float averageWeight) {
    const float meanWeight = Clamp01(averageWeight / 100.0f);
    const float meanRadius = shape.radius + 3.0f * shape.radius * meanWeight;
    const float bodyLength = 2.0f * shape.radius + shape.length * static_cast<float>(shape.bones);
    const float circumference = 2.0f * kPi * meanRadius;
    if (bodyLength > circumference) return {1.0f, std::floor(bodyLength / circumference)};
    return {std::floor(circumference / bodyLength), 1.0f};
}

float BoneBindZ(const BodyMeshShape& shape, int bone) {
    return shape.radius + shape.length * (static_cast<float>(bone) + 0.5f);
}

void BuildBodyTube(const BodyMeshShape& shape, float averageWeight, const BodyMeshStreams& streams) {
    const BodyMeshLayout layout = BodyMeshLayout::Of(shape);
    // All sizes are checked before the first write, so a refused call leaves every stream as it
    // was.
    CheckSize(streams.positions, layout.vertexCount, "positions");
    CheckSize(streams.normals, layout.vertexCount, "normals");
    CheckSize(streams.uvs, layout.vertexCount, "UVs");
    CheckSize(streams.boneWeights, layout.vertexCount, "bone weights");
    CheckSize(streams.indices, layout.IndexCount(), "indices");

    const int segments = shape.segments;
    const int stride = layout.ringVertexCount;
    const int h = layout.capRings;
    const int lastBone = shape.bones - 1;
    const float r = shape.radius;
    const float l = shape.length;
    const float ringsPerBone = static_cast<float>(shape.rings);

    // Every ring shares the angles around it.
    std::vector<float> cosA(static_cast<std::size_t>(stride));
    std::vector<float> sinA(static_cast<std::size_t>(stride));
    // The loop includes j = segments: that vertex lies where vertex 0 does, but needs its own u
    // coordinate at the far edge of the pattern.
    for (int j = 0; j <= segments; ++j) {
        const float a = 360.0f * static_cast<float>(j) / static_cast<float>(segments) * kDegToRad;
        cosA[static_cast<std::size_t>(j)] = std::cos(a);
        sinA[static_cast<std::size_t>(j)] = std::sin(a);
    }

    // The write position shared by all ring calls. Each call appends one ring, so the calls must
    // run from the back pole to the front.
    std::size_t v = 0;
    // The weights are written first because the position loop moves v on to the next ring.
    auto ring = [&](float ringRadius, float z, const BoneWeight& weight) {
        // Field by field: copying the struct whole stalls on its freshly written stack copy.
        const float w0 = weight.weight0, w1 = weight.weight1, w2 = weight.weight2;
        const int i0 = weight.boneIndex0, i1 = weight.boneIndex1, i2 = weight.boneIndex2;
        for (std::size_t k = v; k < v + static_cast<std::size_t>(stride); ++k) {
            BoneWeight& out = streams.boneWeights[k];
            out.weight0 = w0;
            out.weight1 = w1;
            out.weight2 = w2;
            out.weight3 = 0.0f;
            out.boneIndex0 = i0;
            out.boneIndex1 = i1;
            out.boneIndex2 = i2;
            out.boneIndex3 = 0;
        }
        for (int j = 0; j <= segments; ++j, ++v) {
            streams.positions[v] = Vec3(ringRadius * cosA[static_cast<std::size_t>(j)],
                                        ringRadius * sinA[static_cast<std::size_t>(j)], z);
        }
    };

    // Back cap, ring 0 being the pole.
    const BoneWeight toFirst = OneBone(0);
    // Stops one step before 90 degrees: the full-radius ring at z = r is body ring 0, and a second
    // one there would give triangles without area.
    for (int i = 0; i < h; ++i) {
        const float theta = 90.0f * static_cast<float>(i) / static_cast<float>(h) * kDegToRad;
        ring(r * std::sin(theta), r * (1.0f - std::cos(theta)), toFirst);
    }
    // Body: each vertex follows its own bone and leans towards the neighbours it runs to.
    for (int k = 0; k < shape.bones * shape.rings; ++k) {
        const int b = k / shape.rings;
        const float f = static_cast<float>(k % shape.rings) / ringsPerBone;
        // With 8 rings per bone and 2 bones, k = 12 is halfway along bone 1: f is 0.5, weight0 is
        // 0.25 and weight1 is 0.75. A neighbour's share reaches one half at the shared boundary,
        // so skinning blends from bone to bone without a jump.
        BoneWeight weight;
        weight.boneIndex0 = b > 0 ? b - 1 : 0;
        weight.weight0 = b > 0 ? (1.0f - f) / 2.0f : 0.0f;
        weight.boneIndex1 = b;
        weight.boneIndex2 = b < lastBone ? b + 1 : lastBone;
        weight.weight2 = b < lastBone ? f / 2.0f : 0.0f;
        // The middle bone takes the remainder, so the three weights add up to 1. At either end the
        // missing neighbour has weight 0 and an index clamped to a real bone.
        weight.weight1 = 1.0f - weight.weight0 - weight.weight2;
        ring(r, r + l * static_cast<float>(k) / ringsPerBone, weight);
    }
    // Front cap, its last ring the pole.
    const BoneWeight toLast = OneBone(lastBone);
    const float frontZ = r + l * static_cast<float>(shape.bones);
    // Starts at 0 degrees, unlike the back cap: the last body ring ends one step short of frontZ,
    // so this ring closes the body.
    for (int i = 0; i <= h; ++i) {
        const float theta = 90.0f * static_cast<float>(i) / static_cast<float>(h) * kDegToRad;
        ring(r * std::cos(theta), frontZ + r * std::sin(theta), toLast);
    }

    // Triangles: the back fan, quads between rings 1 and R - 1, the front fan.
    const auto s = static_cast<std::uint32_t>(segments);
    const auto lastRing = static_cast<std::uint32_t>(layout.ringCount - 1);
    const auto ringStride = static_cast<std::uint32_t>(stride);
    std::size_t n = 0;
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        streams.indices[n++] = a;
        streams.indices[n++] = b;
        streams.indices[n++] = c;
    };
    // A pole ring's vertices all coincide, so one triangle per segment is enough. With 20
    // segments, j = 0 gives 0, 22, 21; this order makes the face point outwards.
    for (std::uint32_t j = 0; j < s; ++j) triangle(j, j + s + 2, j + s + 1);
    // Each step joins ring rho to the next one. With last ring 36, rho runs from 1 to 34, leaving
    // the rings next to the poles to the fans.
    for (std::uint32_t rho = 1; rho + 1 < lastRing; ++rho) {
        for (std::uint32_t j = 0; j < s; ++j) {
            const std::uint32_t a = rho * ringStride + j;
            triangle(a, a + 1, a + s + 2);
            triangle(a + s + 2, a + s + 1, a);
        }
    }
    // Here a lies on the ring before the pole, and a + s + 1 is the pole vertex of the same
    // segment.
    for (std::uint32_t j = 0; j < s; ++j) {
        const std::uint32_t a = (lastRing - 1) * ringStride + j;
        triangle(a, a + 1, a + s + 1);
    }

    // UVs: the tiling fits whole repeats of the pattern to the body's mean girth and length.
    const Vec2 tiles = BodyUvTiling(shape, averageWeight);
    const float ringDivisor = static_cast<float>(layout.ringCount);
    for (int rho = 0, index = 0; rho < layout.ringCount; ++rho) {
        const float vCoord = tiles.y * static_cast<float>(rho) / ringDivisor;
        for (int j = 0; j <= segments; ++j, ++index) {
            streams.uvs[static_cast<std::size_t>(index)] =
                Vec2(tiles.x * static_cast<float>(j) / static_cast<float>(segments), vCoord);
        }
    }

    // Normals point out from the axis, tilted back over the first half and forward over the rest.
    const int half = layout.vertexCount / 2;
    for (int i = 0; i < layout.vertexCount; ++i) {
        const Vec3& p = streams.positions[static_cast<std::size_t>(i)];
        const float d = r - std::sqrt(p.x * p.x + p.y * p.y);
        const Vec3 normal(p.x, p.y, i <= half ? -d : d);
        const float length = glm::length(normal);
        // The unscaled normal is never shorter than about 0.7 * r, so this guard only matters for
        // a radius near 1e-5.
        streams.normals[static_cast<std::size_t>(i)] = length < 1e-5f ? Vec3(0.0f) : normal / length;
    }
}

// With radius 0.1 and length 0.2, bone 0 rests at z = 0.2 and reaches 0.4 each way. A vertex at z
// = 0.4 has along = 0.5, a cosine of 0 and so an offset of 0.1.
void BuildBulgeDeltas(const BodyMeshShape& shape, int bone, std::span<const Vec3> positions,
                      std::span<Vec3> deltas) {
    if (deltas.size() != positions.size()) {
        throw std::invalid_argument(fmt::format("Bulge of bone {}: {} offsets for {} vertices", bone,
                                                deltas.size(), positions.size()));
    }
    const float bindZ = BoneBindZ(shape, bone);
    const float reach = 2.0f * shape.length;
    // Vertices of one ring share their z: the offset is worked out once per run of equal z, and
    // runs beyond the reach (cos φ = -1, offset exactly 0) are just cleared.
    const std::size_t count = positions.size();
    std::size_t v = 0;
    while (v < count) {
        const float z = positions[v].z;
        // Exact comparison works because a ring is written with a single z. Starting at v + 1
        // guarantees progress even for a NaN, which equals nothing.
        std::size_t end = v + 1;
        while (end < count && positions[end].z == z) ++end;
        const float along = (z - bindZ) / reach;
        // Written as a negated range so that a NaN also lands here and gets a zero offset.
        if (!(along > -1.0f && along < 1.0f)) {
            std::fill(deltas.begin() + static_cast<std::ptrdiff_t>(v),
                      deltas.begin() + static_cast<std::ptrdiff_t>(end), Vec3(0.0f));
            v = end;
            continue;
        }
        const float offset = shape.radius * (1.0f + std::cos(kPi * along));
        for (; v < end; ++v) {
            const Vec3& p = positions[v];
            const float radial = std::sqrt(p.x * p.x + p.y * p.y);
            deltas[v] =
                radial < 1e-5f ? Vec3(0.0f) : Vec3(p.x / radial * offset, p.y / radial * offset, 0.0f);
        }
    }
}

}  // namespace vexmold
