/*
 * Deforms vertex streams on the CPU in two independent stages, blend shapes first and bone
 * skinning after. A blend shape weight is turned into at most two frames with coefficients, whose
 * offsets are then added to the active range of each stream. Skinning blends one affine matrix per
 * vertex from its bones and sends position, normal and tangent through it. Both stages overwrite
 * the spans they are given, so the caller passes copies of the mesh data when the original must
 * survive. Nothing is kept between calls.
 */
#include "engine/render/skinning_kernel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Reads the frames as knots of a piecewise linear curve. With frames at 50 and 100, weight 75 lies
// between knots 1 and 2 of (0, 50, 100), so t is 0.5 and both frames count half. Weight 150 stays
// on that last piece with t = 2, giving coefficients -1 and 2.
BlendShapeFrameMix MixBlendShapeFrames(std::span<const BlendShapeFrame> frames, float weight) {
    BlendShapeFrameMix mix;
    // Has to come before the first use of frames.front(), which needs at least one frame.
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

    // A lone knot means one frame whose weight is not above 0. There is no second knot to
    // interpolate towards, so it applies in full at whatever weight.
    if (knotCount == 1) {
        mix.lower = knotFrame(0);
        mix.lowerCoefficient = 1.0f;
        return mix;
    }
    // The search stops at the last but one knot so that i + 1 stays a valid knot. Weights beyond
    // either end keep the outermost piece, and t then leaves 0..1.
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
    // Adding 0 to w keeps the tangent's handedness.
    for (std::size_t v = 0; v < count; ++v) target[v] += Vec4(coefficient * deltas[v], 0.0f);
}

void ApplyBlendShape(const BlendShape& shape, float weight, std::span<Vec3> positions,
                     std::span<Vec3> normals, std::span<Vec4> tangents) {
    const BlendShapeFrameMix mix = MixBlendShapeFrames(shape.frames, weight);
    if (mix.IsEmpty()) return;
    auto add = [&](int frameIndex, float coefficient) {
        if (frameIndex < 0) return;
        const BlendShapeFrame& frame = shape.frames[static_cast<std::size_t>(frameIndex)];
        // A frame made for another vertex count is skipped whole; the ranges cut below rely on
        // this match.
        if (frame.deltaVertices.size() != positions.size()) return;
        // Only the frame's active vertices can move.
        const std::size_t end = std::min(frame.activeEnd, positions.size());
        // The end is clamped first and the start against it, so the unsigned count cannot wrap
        // around.
        const std::size_t begin = std::min(frame.activeBegin, end);
        const std::size_t count = end - begin;
        auto part = [&](const std::vector<Vec3>& deltas) {
            // A stream without deltas stays an empty span, which AddScaledDeltas turns away by its
            // size; taking a subspan beyond the end of an empty one would be undefined.
            return deltas.empty() ? std::span<const Vec3>()
                                  : std::span<const Vec3>(deltas).subspan(begin, count);
        };
        AddScaledDeltas(positions.subspan(begin, count), part(frame.deltaVertices), coefficient);
        if (normals.size() == positions.size()) {
            AddScaledDeltas(normals.subspan(begin, count), part(frame.deltaNormals), coefficient);
        }
        if (tangents.size() == positions.size()) {
            AddScaledDeltas(tangents.subspan(begin, count), part(frame.deltaTangents), coefficient);
        }
    };
    add(mix.lower, mix.lowerCoefficient);
    add(mix.upper, mix.upperCoefficient);
}

namespace {

// An affine matrix as its three axis columns and its translation, in plain floats, so that the
// per-vertex blend stays inline arithmetic.
struct Affine {
    float a[3];
    float b[3];
    float c[3];
    float t[3];

    // glm indexes by column first, so m[3] is the translation; the fourth entry of each column is
    // dropped.
    static Affine From(const Mat4& m) {
        return {{m[0][0], m[0][1], m[0][2]},
                {m[1][0], m[1][1], m[1][2]},
                {m[2][0], m[2][1], m[2][2]},
                {m[3][0], m[3][1], m[3][2]}};
    }
    void AddScaled(const Affine& m, float w) {
        for (int i = 0; i < 3; ++i) {
            a[i] += w * m.a[i];
            b[i] += w * m.b[i];
            c[i] += w * m.c[i];
            t[i] += w * m.t[i];
        }
    }
    // For directions, which must not pick up the translation; Point adds it for positions.
    Vec3 Linear(const Vec3& v) const {
        return {a[0] * v.x + b[0] * v.y + c[0] * v.z, a[1] * v.x + b[1] * v.y + c[1] * v.z,
                a[2] * v.x + b[2] * v.y + c[2] * v.z};
    }
    Vec3 Point(const Vec3& p) const { return Linear(p) + Vec3(t[0], t[1], t[2]); }
};

// A vector shorter than about 1e-12 becomes zero instead of being blown up by a division by nearly
// nothing.
Vec3 NormalisedOrZero(const Vec3& v) {
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    return squared > 1e-24f ? v * (1.0f / std::sqrt(squared)) : Vec3(0.0f);
}

Vec3 Cross(const float* u, const float* v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// n through the inverse transpose of the linear part: the cofactor columns divided by the
// determinant (only its sign matters once normalised); the matrix itself when it is singular.
Vec3 TransformNormal(const Affine& m, const Vec3& n) {
    const Vec3 bc = Cross(m.b, m.c);
    const float det = m.a[0] * bc.x + m.a[1] * bc.y + m.a[2] * bc.z;
    // Reached for instance when a scale of 0 flattens an axis and no inverse exists.
    if (det == 0.0f) return NormalisedOrZero(m.Linear(n));
    // For scale (1, 0.5, 1) and n = (1, 1, 0) this gives (0.5, 1, 0): the normal leans towards the
    // squashed axis, as it should. The true inverse transpose is (1, 2, 0), the same direction.
    const Vec3 cofactor = bc * n.x + Cross(m.c, m.a) * n.y + Cross(m.a, m.b) * n.z;
    // A mirroring matrix has a negative determinant, and without the sign change its normals would
    // point inwards.
    return NormalisedOrZero(det > 0.0f ? cofactor : -cofactor);
}

}  // namespace

void SkinVertices(std::span<const BoneWeight> weights, std::span<const Mat4> skin, const Mat4& fallback,
                  std::span<Vec3> positions, std::span<Vec3> normals, std::span<Vec4> tangents) {
    const std::size_t count = positions.size();
    // Too few weights leave all streams untouched.
    if (weights.size() < count) return;
    const bool hasNormals = normals.size() == count;
    const bool hasTangents = tangents.size() == count;
    // Index skin.size() stands for the fallback.
    std::vector<Affine> matrices;
    matrices.reserve(skin.size() + 1);
    for (const Mat4& m : skin) matrices.push_back(Affine::From(m));
    matrices.push_back(Affine::From(fallback));
    const std::size_t fallbackIndex = skin.size();
    // Sends negative and too large indices to the last slot: with two bones, index 5 reads slot 2,
    // the fallback.
    auto matrixOf = [&](int index) -> const Affine& {
        return matrices[index >= 0 && static_cast<std::size_t>(index) < fallbackIndex
                            ? static_cast<std::size_t>(index)
                            : fallbackIndex];
    };
    for (std::size_t v = 0; v < count; ++v) {
        const BoneWeight& bw = weights[v];
        const float sum = bw.weight0 + bw.weight1 + bw.weight2 + bw.weight3;
        Affine m{};
        if (sum > 0.0f) {
            // Weights 0.25 and 0.25 are scaled by 2 to a half each. Unless the shares add up to 1,
            // the blended translation and scale would shrink or grow the mesh.
            const float inverseSum = 1.0f / sum;
            if (bw.weight0 != 0.0f) m.AddScaled(matrixOf(bw.boneIndex0), bw.weight0 * inverseSum);
            if (bw.weight1 != 0.0f) m.AddScaled(matrixOf(bw.boneIndex1), bw.weight1 * inverseSum);
            if (bw.weight2 != 0.0f) m.AddScaled(matrixOf(bw.boneIndex2), bw.weight2 * inverseSum);
            if (bw.weight3 != 0.0f) m.AddScaled(matrixOf(bw.boneIndex3), bw.weight3 * inverseSum);
        } else {
            // Without this the matrix would stay all zero and pull the vertex to the origin.
            m = matrices[fallbackIndex];
        }
        positions[v] = m.Point(positions[v]);
        if (hasNormals) normals[v] = TransformNormal(m, normals[v]);
        if (hasTangents) tangents[v] = Vec4(NormalisedOrZero(m.Linear(Vec3(tangents[v]))), tangents[v].w);
    }
}

}  // namespace engine
