#include "engine/render/skinning_kernel.h"

#include <cmath>

namespace engine {

BlendShapeFrameMix MixBlendShapeFrames(std::span<const BlendShapeFrame> frames, float weight) {
    BlendShapeFrameMix mix;
    if (frames.empty() || !std::isfinite(weight)) return mix;
    if (weight == 0.0f && frames.front().weight > 0.0f) return mix;

    // Knots: the implicit zero frame (index -1) when the first frame lies above 0, then the frames.
    const bool implicitZero = frames.front().weight > 0.0f;
    const int knotCount = static_cast<int>(frames.size()) + (implicitZero ? 1 : 0);
    auto knotWeight = [&](int knot) {
        const int frame = implicitZero ? knot - 1 : knot;
        return frame < 0 ? 0.0f : frames[static_cast<std::size_t>(frame)].weight;
    };
    auto knotFrame = [&](int knot) { return implicitZero ? knot - 1 : knot; };

    if (knotCount == 1) {
        mix.lower = knotFrame(0);
        mix.lowerCoefficient = 1.0f;
        return mix;
    }
    int i = 0;
    while (i + 2 < knotCount && weight > knotWeight(i + 1)) ++i;
    const float t = (weight - knotWeight(i)) / (knotWeight(i + 1) - knotWeight(i));
    mix.lower = knotFrame(i);
    mix.lowerCoefficient = 1.0f - t;
    mix.upper = knotFrame(i + 1);
    mix.upperCoefficient = t;
    return mix;
}

void AddScaledDeltas(std::span<Vec3> target, std::span<const Vec3> deltas, float coefficient) {
    if (deltas.size() != target.size() || coefficient == 0.0f) return;
    const std::size_t count = target.size();
    for (std::size_t v = 0; v < count; ++v) target[v] += coefficient * deltas[v];
}

void AddScaledDeltas(std::span<Vec4> target, std::span<const Vec3> deltas, float coefficient) {
    if (deltas.size() != target.size() || coefficient == 0.0f) return;
    const std::size_t count = target.size();
    for (std::size_t v = 0; v < count; ++v) target[v] += Vec4(coefficient * deltas[v], 0.0f);
}

void ApplyBlendShape(const BlendShape& shape, float weight, std::span<Vec3> positions, std::span<Vec3> normals,
                     std::span<Vec4> tangents) {
    const BlendShapeFrameMix mix = MixBlendShapeFrames(shape.frames, weight);
    if (mix.IsEmpty()) return;
    auto add = [&](int frameIndex, float coefficient) {
        if (frameIndex < 0) return;
        const BlendShapeFrame& frame = shape.frames[static_cast<std::size_t>(frameIndex)];
        AddScaledDeltas(positions, frame.deltaVertices, coefficient);
        if (normals.size() == positions.size()) AddScaledDeltas(normals, frame.deltaNormals, coefficient);
        if (tangents.size() == positions.size()) AddScaledDeltas(tangents, frame.deltaTangents, coefficient);
    };
    add(mix.lower, mix.lowerCoefficient);
    add(mix.upper, mix.upperCoefficient);
}

namespace {

Vec3 NormalisedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : Vec3(0.0f);
}

// n through the inverse transpose of the linear part of m: the cofactor columns divided by the
// determinant (only its sign matters once normalised); the matrix itself when it is singular.
Vec3 TransformNormal(const Mat4& m, const Vec3& n) {
    const Vec3 a(m[0]);
    const Vec3 b(m[1]);
    const Vec3 c(m[2]);
    const Vec3 bc = glm::cross(b, c);
    const float det = glm::dot(a, bc);
    if (det == 0.0f) return NormalisedOrZero(a * n.x + b * n.y + c * n.z);
    const Vec3 cofactor = bc * n.x + glm::cross(c, a) * n.y + glm::cross(a, b) * n.z;
    return NormalisedOrZero(det > 0.0f ? cofactor : -cofactor);
}

}  // namespace

void SkinVertices(std::span<const BoneWeight> weights, std::span<const Mat4> skin, const Mat4& fallback,
                  std::span<Vec3> positions, std::span<Vec3> normals, std::span<Vec4> tangents) {
    const std::size_t count = positions.size();
    if (weights.size() < count) return;
    const bool hasNormals = normals.size() == count;
    const bool hasTangents = tangents.size() == count;
    auto matrixOf = [&](int index) -> const Mat4& {
        return index >= 0 && static_cast<std::size_t>(index) < skin.size() ? skin[static_cast<std::size_t>(index)]
                                                                          : fallback;
    };
    for (std::size_t v = 0; v < count; ++v) {
        const BoneWeight& bw = weights[v];
        const float sum = bw.weight0 + bw.weight1 + bw.weight2 + bw.weight3;
        Mat4 m;
        if (sum > 0.0f) {
            const float inverseSum = 1.0f / sum;
            m = Mat4(0.0f);
            if (bw.weight0 != 0.0f) m += matrixOf(bw.boneIndex0) * (bw.weight0 * inverseSum);
            if (bw.weight1 != 0.0f) m += matrixOf(bw.boneIndex1) * (bw.weight1 * inverseSum);
            if (bw.weight2 != 0.0f) m += matrixOf(bw.boneIndex2) * (bw.weight2 * inverseSum);
            if (bw.weight3 != 0.0f) m += matrixOf(bw.boneIndex3) * (bw.weight3 * inverseSum);
        } else {
            m = fallback;
        }
        positions[v] = Vec3(m * Vec4(positions[v], 1.0f));
        if (hasNormals) normals[v] = TransformNormal(m, normals[v]);
        if (hasTangents) {
            const Vec3 t = Vec3(m * Vec4(Vec3(tangents[v]), 0.0f));
            tangents[v] = Vec4(NormalisedOrZero(t), tangents[v].w);
        }
    }
}

}  // namespace engine
