#include "engine/render/skinning_kernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

BoneWeight Influences(std::initializer_list<std::pair<int, float>> bones) {
    BoneWeight w;
    float* weights[] = {&w.weight0, &w.weight1, &w.weight2, &w.weight3};
    int* indices[] = {&w.boneIndex0, &w.boneIndex1, &w.boneIndex2, &w.boneIndex3};
    int slot = 0;
    for (const auto& [index, weight] : bones) {
        *indices[slot] = index;
        *weights[slot] = weight;
        ++slot;
    }
    return w;
}

TEST(SkinningKernelTest, BlendsBoneMatricesByNormalisedWeights) {
    // Bone 0 moves up by 2, bone 1 turns 90 degrees about z; the fallback moves along z.
    const std::vector<Mat4> skin{TRS({0, 2, 0}, QuatIdentity(), Vec3(1)),
                                 TRS({0, 0, 0}, Euler(0, 0, 90), Vec3(1))};
    const Mat4 fallback = TRS({0, 0, 7}, QuatIdentity(), Vec3(1));
    const std::vector<BoneWeight> weights{
        Influences({{0, 1}}),
        Influences({{0, 0.25f}, {1, 0.25f}}),  // sums to 0.5: normalised to half and half
        Influences({{5, 1}}),                  // no such bone
        Influences({}),                        // no weight at all
        Influences({{1, 1}}),
    };
    std::vector<Vec3> positions(5, Vec3(1, 0, 0));
    std::vector<Vec3> normals(5, Vec3(1, 0, 0));
    std::vector<Vec4> tangents(5, Vec4(0, 1, 0, -1));
    SkinVertices(weights, skin, fallback, positions, normals, tangents);

    ExpectNear(positions[0], {1, 2, 0});
    ExpectNear(positions[1], {0.5f, 1.5f, 0});  // (1, 2, 0) and (0, 1, 0) halfway
    ExpectNear(positions[2], {1, 0, 7});
    ExpectNear(positions[3], {1, 0, 7});
    ExpectNear(positions[4], {0, 1, 0});
    ExpectNear(normals[4], {0, 1, 0});
    ExpectNear(Vec3(tangents[4]), {-1, 0, 0});
    EXPECT_EQ(tangents[4].w, -1.0f);
}

TEST(SkinningKernelTest, NormalsStayPerpendicularUnderNonUniformScale) {
    // A slanted surface squashed along y: its normal follows the inverse transpose, not the matrix.
    const std::vector<Mat4> skin{TRS({0, 0, 0}, QuatIdentity(), {1, 0.5f, 1})};
    std::vector<Vec3> positions{{0, 0, 0}};
    const Vec3 surface = glm::normalize(Vec3(1, -1, 0));
    std::vector<Vec3> normals{glm::normalize(Vec3(1, 1, 0))};
    SkinVertices(std::vector<BoneWeight>{Influences({{0, 1}})}, skin, Mat4(1), positions, normals, {});
    const Vec3 squashedSurface = glm::normalize(Vec3(surface.x, surface.y * 0.5f, 0));
    EXPECT_NEAR(glm::dot(normals[0], squashedSurface), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(normals[0]), 1.0f, 1e-6f);

    // A mirroring matrix flips the surface's winding, and the normal stays on the outside.
    normals = {Vec3(1, 0, 0)};
    const std::vector<Mat4> mirror{TRS({}, QuatIdentity(), {-1, 1, 1})};
    SkinVertices(std::vector<BoneWeight>{Influences({{0, 1}})}, mirror, Mat4(1), positions, normals, {});
    ExpectNear(normals[0], {-1, 0, 0});
}

}  // namespace
}  // namespace engine
