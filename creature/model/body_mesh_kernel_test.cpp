#include "creature/model/body_mesh_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace vexmold {
namespace {

using engine::BoneWeight;
using engine::Vec2;
using engine::Vec3;

struct Tube {
    BodyMeshLayout layout;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<std::uint32_t> indices;

    explicit Tube(const BodyMeshShape& shape, float averageWeight = 0.0f)
        : layout(BodyMeshLayout::Of(shape)) {
        const auto count = static_cast<std::size_t>(layout.vertexCount);
        positions.resize(count);
        normals.resize(count);
        uvs.resize(count);
        weights.resize(count);
        indices.resize(static_cast<std::size_t>(layout.IndexCount()));
        BuildBodyTube(shape, averageWeight, {positions, normals, uvs, weights, indices});
    }
    const Vec3& At(int ring, int j) const {
        return positions[static_cast<std::size_t>(ring * layout.ringVertexCount + j)];
    }
};

BodyMeshShape Shape(int bones) {
    BodyMeshShape shape;
    shape.bones = bones;
    return shape;
}

TEST(BodyMeshKernelTest, LayoutOfTheDefaultQuality) {
    struct Case {
        int bones;
        int rings;
        int vertices;
        int triangles;
    };
    // Ten back-cap rings, eight per bone, eleven front-cap rings, 21 vertices each.
    for (const Case c : {Case{2, 37, 777, 1400}, Case{20, 181, 3801, 7160}, Case{1, 29, 609, 1080}}) {
        const BodyMeshLayout layout = BodyMeshLayout::Of(Shape(c.bones));
        EXPECT_EQ(layout.capRings, 10);
        EXPECT_EQ(layout.ringVertexCount, 21);
        EXPECT_EQ(layout.ringCount, c.rings) << c.bones << " bones";
        EXPECT_EQ(layout.vertexCount, c.vertices) << c.bones << " bones";
        EXPECT_EQ(layout.triangleCount, c.triangles) << c.bones << " bones";
    }
}

TEST(BodyMeshKernelTest, RefusesShapesItCannotBuild) {
    auto with = [](auto change) {
        BodyMeshShape shape;
        change(shape);
        return shape;
    };
    const BodyMeshShape bad[] = {
        with([](BodyMeshShape& s) { s.segments = 1; }),
        with([](BodyMeshShape& s) { s.segments = BodyMeshLayout::kMaxSegments + 1; }),
        with([](BodyMeshShape& s) { s.rings = 0; }),
        with([](BodyMeshShape& s) { s.bones = 0; }),
        with([](BodyMeshShape& s) { s.length = 0; }),
        with([](BodyMeshShape& s) { s.radius = NAN; }),
        with([](BodyMeshShape& s) { s.radius = -0.1f; }),
    };
    for (const BodyMeshShape& shape : bad) EXPECT_THROW(BodyMeshLayout::Of(shape), std::invalid_argument);

    std::vector<Vec3> tooFew(10);
    EXPECT_THROW(BuildBodyTube(Shape(2), 0, {tooFew, tooFew, {}, {}, {}}), std::invalid_argument);
}

TEST(BodyMeshKernelTest, RingsRunFromPoleToPoleWithThreeBoneSkinning) {
    const BodyMeshShape shape = Shape(2);
    const Tube tube(shape);
    const float r = shape.radius;
    const float l = shape.length;
    // The poles: every vertex of the first and last ring sits on the axis.
    for (int j = 0; j <= shape.segments; ++j) {
        EXPECT_NEAR(glm::length(tube.At(0, j)), 0.0f, 1e-6f);
        EXPECT_NEAR(glm::length(tube.At(36, j) - Vec3(0, 0, 2 * r + l * 2)), 0.0f, 1e-6f);
    }
    // Body ring k (ring 10 + k) at z = r + l k / 8 with full radius; vertex 5 is a quarter turn.
    EXPECT_NEAR(tube.At(10 + 12, 5).y, r, 1e-6f);
    EXPECT_NEAR(tube.At(10 + 12, 5).z, r + l * 12 / 8.0f, 1e-6f);

    struct Case {
        int ring;
        BoneWeight expected;
    };
    auto weight = [](int i0, float w0, int i1, float w1, int i2, float w2) {
        BoneWeight w;
        w.boneIndex0 = i0;
        w.weight0 = w0;
        w.boneIndex1 = i1;
        w.weight1 = w1;
        w.boneIndex2 = i2;
        w.weight2 = w2;
        return w;
    };
    const Case cases[] = {
        {3, weight(0, 1, 0, 0, 0, 0)},           // back cap: the first bone only
        {10, weight(0, 0, 0, 1, 1, 0)},          // body ring 0: bone 0 at its start
        {14, weight(0, 0, 0, 0.75f, 1, 0.25f)},  // halfway along bone 0, leaning to bone 1
        {18, weight(0, 0.5f, 1, 0.5f, 1, 0)},    // start of bone 1: half back to bone 0
        {22, weight(0, 0.25f, 1, 0.75f, 1, 0)},  // halfway along the last bone
        {30, weight(1, 1, 0, 0, 0, 0)},          // front cap: the last bone only
    };
    for (const Case& c : cases) {
        const BoneWeight& actual = tube.weights[static_cast<std::size_t>(c.ring * 21 + 7)];
        EXPECT_EQ(actual, c.expected) << "ring " << c.ring;
    }
}

TEST(BodyMeshKernelTest, TrianglesCloseTheSurfaceFacingOutwards) {
    const BodyMeshShape shape = Shape(3);
    const Tube tube(shape);
    // Weld coinciding vertices (seam and poles), then every edge must be walked once each way.
    std::map<std::tuple<long, long, long>, int> welded;
    std::vector<int> id(tube.positions.size());
    for (std::size_t v = 0; v < tube.positions.size(); ++v) {
        const Vec3 p = tube.positions[v] * 1e5f;
        const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        id[v] = welded.emplace(key, static_cast<int>(welded.size())).first->second;
    }
    std::map<std::pair<int, int>, int> directed;
    for (std::size_t t = 0; t < tube.indices.size(); t += 3) {
        const int a = id[tube.indices[t]];
        const int b = id[tube.indices[t + 1]];
        const int c = id[tube.indices[t + 2]];
        ASSERT_TRUE(a != b && b != c && c != a) << "degenerate triangle " << t / 3;
        ++directed[{a, b}];
        ++directed[{b, c}];
        ++directed[{c, a}];
        // Front faces turn clockwise: (b - a) x (c - a) points away from the axis or the caps.
        const Vec3 pa = tube.positions[tube.indices[t]];
        const Vec3 normal =
            glm::cross(tube.positions[tube.indices[t + 1]] - pa, tube.positions[tube.indices[t + 2]] - pa);
        const Vec3 centre =
            (pa + tube.positions[tube.indices[t + 1]] + tube.positions[tube.indices[t + 2]]) / 3.0f;
        const float middleZ = std::clamp(centre.z, shape.radius, shape.radius + shape.length * 3);
        EXPECT_GT(glm::dot(normal, centre - Vec3(0, 0, middleZ)), 0.0f) << "triangle " << t / 3;
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1);
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u);
    }
}

TEST(BodyMeshKernelTest, NormalsAndUvs) {
    const BodyMeshShape shape = Shape(2);
    const Tube tube(shape);
    EXPECT_NEAR(glm::length(tube.normals.front() - Vec3(0, 0, -1)), 0.0f, 1e-6f);  // the poles
    EXPECT_NEAR(glm::length(tube.normals.back() - Vec3(0, 0, 1)), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(tube.normals[22 * 21] - Vec3(1, 0, 0)), 0.0f, 1e-6f);  // body: straight out

    // Whole repeats of the pattern fit the mean girth (radius grows 4-fold at full weight) and length.
    struct Case {
        int bones;
        float averageWeight;
        Vec2 tiling;
    };
    for (const Case c :
         {Case{2, 0, {1, 1}}, Case{20, 0, {1, 6}}, Case{2, 100, {4, 1}}, Case{2, 250, {4, 1}}}) {
        EXPECT_EQ(BodyUvTiling(Shape(c.bones), c.averageWeight), c.tiling)
            << c.bones << " bones, " << c.averageWeight;
    }
    const Tube wide(shape, 100);  // tiling (4, 1)
    EXPECT_EQ(wide.uvs[0], Vec2(0, 0));
    EXPECT_NEAR(wide.uvs[3 * 21 + 10].x, 2.0f, 1e-6f);
    EXPECT_NEAR(wide.uvs[3 * 21 + 10].y, 3.0f / 37.0f, 1e-6f);
}

TEST(BodyMeshKernelTest, BulgePushesOutAroundItsBoneAndFadesOverTwoSpacings) {
    const BodyMeshShape shape = Shape(2);
    const float r = shape.radius;
    const float l = shape.length;
    EXPECT_FLOAT_EQ(BoneBindZ(shape, 0), 0.2f);
    struct Case {
        Vec3 position;
        int bone;
        float offset;  // r (1 + cos φ), φ = π clamp((z - bind z) / 2l, -1, 1)
    };
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {{r, 0, 0.2f}, 0, 2 * r},  // at the bone: twice the radius
        {{0, r, 0.2f + l}, 0, r},  // one spacing on: φ = π/2
        {{r * diagonal, r * diagonal, 0.3f}, 0, r * (1 + std::cos(std::numbers::pi_v<float> / 4))},
        {{r, 0, 0.2f + 2 * l}, 0, 0},  // two spacings on: none
        {{r, 0, 0.0f}, 1, 0},          // far behind bone 1
        {{0, 0, 0.2f}, 0, 0},          // on the axis: no direction
    };
    std::vector<Vec3> positions;
    for (const Case& c : cases) positions.push_back(c.position);
    for (int bone = 0; bone < 2; ++bone) {
        std::vector<Vec3> deltas(positions.size(), Vec3(9));
        BuildBulgeDeltas(shape, bone, positions, deltas);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            if (cases[i].bone != bone) continue;
            const Vec3 p = cases[i].position;
            const float radial = std::sqrt(p.x * p.x + p.y * p.y);
            const Vec3 direction = radial > 0 ? Vec3(p.x / radial, p.y / radial, 0) : Vec3(0);
            EXPECT_NEAR(glm::length(deltas[i] - direction * cases[i].offset), 0.0f, 1e-6f) << "case " << i;
        }
    }
}

}  // namespace
}  // namespace vexmold
