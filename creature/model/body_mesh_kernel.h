// The creature body's tube mesh as a pure kernel over spans: a capsule around a chain of bones
// with one ring set per bone, three-bone skinning, tiled UVs, normals and one radial bulge shape
// per bone. The creature constructor puts the streams into its mesh; tests and benchmarks call it alone.
#pragma once

#include <cstdint>
#include <span>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace vexmold {

// The tube's dimensions: ring radius, bone spacing, vertices around a ring, rings per bone.
struct BodyMeshShape {
    float radius = 0.1f;
    float length = 0.2f;
    int segments = 20;
    int rings = 8;
    int bones = 2;
};

// Sizes of the streams the kernel fills. A ring holds segments + 1 vertices (the seam repeats);
// there are capRings back-cap rings, bones × rings body rings and capRings + 1 front-cap rings.
struct BodyMeshLayout {
    // Bounds that keep every count and index well inside 32 bits.
    static constexpr int kMaxSegments = 1024;
    static constexpr int kMaxRings = 1024;
    static constexpr int kMaxBones = 1024;

    int capRings = 0;
    int ringVertexCount = 0;
    int ringCount = 0;
    int vertexCount = 0;
    int triangleCount = 0;

    int IndexCount() const { return triangleCount * 3; }

    // Throws std::invalid_argument unless 2 ≤ segments, 1 ≤ rings, 1 ≤ bones (each within its
    // bound), and radius and length are finite and above 0.
    static BodyMeshLayout Of(const BodyMeshShape& shape);
};

// Where the streams go; each span holds exactly the layout's count (indices: IndexCount()).
struct BodyMeshStreams {
    std::span<engine::Vec3> positions;
    std::span<engine::Vec3> normals;
    std::span<engine::Vec2> uvs;
    std::span<engine::BoneWeight> boneWeights;
    std::span<std::uint32_t> indices;
};

// Fills the tube along +z, the back pole at the origin. `averageWeight` is the spine's mean bone
// weight (0..100), which sets how often the pattern tiles around and along the body. Throws
// std::invalid_argument for a shape Of refuses or a span of the wrong size.
void BuildBodyTube(const BodyMeshShape& shape, float averageWeight, const BodyMeshStreams& streams);

// How often the pattern repeats around (x) and along (y) the body.
engine::Vec2 BodyUvTiling(const BodyMeshShape& shape, float averageWeight);

// The z of bone `bone` along the tube at rest: radius + length × (bone + ½).
float BoneBindZ(const BodyMeshShape& shape, int bone);

// The full-weight offsets of bone `bone`'s bulge: each vertex moves away from the tube's axis by
// radius × (1 + cos φ), φ = π × clamp((z − bind z) / (2 × length), −1, 1), so the bulge fades out
// two bone spacings away. `deltas` holds one value per position.
void BuildBulgeDeltas(const BodyMeshShape& shape, int bone, std::span<const engine::Vec3> positions,
                      std::span<engine::Vec3> deltas);

}  // namespace vexmold
