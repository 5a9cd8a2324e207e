// The CPU deformation as pure kernels over spans: how a blend-shape weight mixes its frames,
// adding weighted offsets, and linear blend skinning. No scene access, so they test and time alone.
#pragma once

#include <span>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace engine {

// A blend shape at one weight is lowerCoefficient × frame `lower` + upperCoefficient × frame
// `upper`; -1 stands for no offsets (the implicit frame at weight 0, or no second frame).
struct BlendShapeFrameMix {
    int lower = -1;
    float lowerCoefficient = 0.0f;
    int upper = -1;
    float upperCoefficient = 0.0f;

    bool IsEmpty() const {
        return (lower < 0 || lowerCoefficient == 0.0f) && (upper < 0 || upperCoefficient == 0.0f);
    }
};

// The offsets run linearly from none at weight 0 through each frame at its weight (frames by
// ascending weight); outside the frames the nearest piece extends. A weight that is not finite,
// or 0 below a first frame above 0, mixes nothing.
BlendShapeFrameMix MixBlendShapeFrames(std::span<const BlendShapeFrame> frames, float weight);

// target[v] += coefficient × deltas[v] (xyz only for tangents). Nothing when the sizes differ,
// the deltas are empty or the coefficient is 0.
void AddScaledDeltas(std::span<Vec3> target, std::span<const Vec3> deltas, float coefficient);
void AddScaledDeltas(std::span<Vec4> target, std::span<const Vec3> deltas, float coefficient);

// Adds `shape` at `weight` to the streams; normals or tangents may be empty (then left alone).
void ApplyBlendShape(const BlendShape& shape, float weight, std::span<Vec3> positions,
                     std::span<Vec3> normals, std::span<Vec4> tangents);

// Linear blend skinning in place. Vertex v goes through Σ wₖ / Σw × skin[boneₖ] over its four
// influences; an index outside `skin` uses `fallback`, as does a vertex whose weights sum to 0
// or less. Normals go through the inverse transpose (so a non-uniform scale keeps them
// perpendicular) and are normalised, tangents through the matrix itself, keeping their w.
// The matrices are affine (their last row is not read). `weights` holds one entry per position;
// normals and tangents are empty or one per position.
void SkinVertices(std::span<const BoneWeight> weights, std::span<const Mat4> skin, const Mat4& fallback,
                  std::span<Vec3> positions, std::span<Vec3> normals, std::span<Vec4> tangents);

}  // namespace engine
