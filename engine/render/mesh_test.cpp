/*
 * Checks the rules of Mesh on small meshes built by hand: which input it refuses, what it drops
 * when the vertex count changes, and how it works out blend shapes, bounds and normals. Each test
 * makes its own mesh, so none depends on another, and the expected values can be worked out on
 * paper.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

// A unit quad in the z = 0 plane, facing -z (towards a camera in front of it).
void MakeQuad(Mesh& mesh) {
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    // For the first triangle, (0, 1, 0) x (1, 1, 0) = (0, 0, -1), so this winding order is what
    // makes the quad face -z.
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
}

TEST(MeshTest, StreamsMustMatchTheVertexCount) {
    Mesh mesh("quad");
    MakeQuad(mesh);
    EXPECT_THROW(mesh.SetNormals({{0, 0, 1}}), std::invalid_argument);
    // Channel 7 exists, so it is the count that is refused here: one value for four vertices.
    EXPECT_THROW(mesh.SetUVs(7, {{0, 0}}), std::invalid_argument);
    // Channel 8 is past the last one and is refused even with an empty list, which a valid channel
    // would accept.
    EXPECT_THROW(mesh.SetUVs(8, {}), std::out_of_range);
    EXPECT_NO_THROW(mesh.SetUVs(7, std::vector<Vec2>(4, Vec2(0.5f))));
    EXPECT_NO_THROW(mesh.SetColors({}));  // empty means "none"

    mesh.SetBoneWeights(std::vector<BoneWeight>(4));
    mesh.AddBlendShapeFrame("s", 100, std::vector<Vec3>(4, Vec3(1)));
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});  // another count drops what no longer fits
    EXPECT_TRUE(mesh.UV(7).empty());
    EXPECT_TRUE(mesh.BoneWeights().empty());
    EXPECT_EQ(mesh.BlendShapeCount(), 0);
    EXPECT_TRUE(mesh.GetTriangles(0).empty());  // it pointed at vertex 3
}

TEST(MeshTest, IndexFormatLimitsIndices) {
    Mesh mesh("big");
    mesh.SetVertices(std::vector<Vec3>(70000, Vec3(0)));
    EXPECT_EQ(mesh.GetIndexFormat(), IndexFormat::UInt16);
    // 69999 is a real vertex but does not fit in 16 bits; 65535, the highest index that does,
    // passes next.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 69999}), std::out_of_range);
    EXPECT_NO_THROW(mesh.SetTriangles({0, 1, 65535}));
    mesh.SetIndexFormat(IndexFormat::UInt32);
    mesh.SetTriangles({0, 1, 69999});
    // The stored index 69999 would no longer fit. The refusal leaves the format as it was.
    EXPECT_THROW(mesh.SetIndexFormat(IndexFormat::UInt16), std::invalid_argument);
    EXPECT_EQ(mesh.GetIndexFormat(), IndexFormat::UInt32);
    // With 70000 vertices the last valid index is 69999. Two indices, tried next, make no whole
    // triangle.
    EXPECT_THROW(mesh.SetTriangles({0, 1, 70000}), std::out_of_range);
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
}

TEST(MeshTest, SubmeshesKeepTheirOwnTriangles) {
    Mesh mesh("quad");
    MakeQuad(mesh);
    mesh.SetSubMeshCount(2);
    mesh.SetTriangles({0, 2, 3}, 1);
    mesh.SetTriangles({0, 1, 2}, 0);
    // The indices come out by submesh number, although submesh 1 was set first. Setting submesh 0
    // replaced the six indices that MakeQuad had put there.
    EXPECT_EQ(mesh.Triangles(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.IndexCount(), 6u);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, 2), std::out_of_range);
}

TEST(MeshTest, BlendShapeWeightInterpolatesBetweenFrames) {
    struct Case {
        std::vector<float> frameWeights;  // frame f moves the vertex by f + 1 along x
        float weight;
        float expectedX;
    };
    // Below the first frame the shape fades in from nothing: frames {50, 100} at 25 give 25 / 50 *
    // 1 = 0.5. Between frames it blends: at 75, halfway from 1 to 2, it gives 1.5. Past the last
    // frame the same slope goes on: at 150, 1 + (150 - 50) / 50 = 3. A lone frame at 0 has no
    // slope and stays at 1.
    const Case cases[] = {
        {{100}, 0, 0},         {{100}, 50, 0.5f},     {{100}, 100, 1},     {{100}, 150, 1.5f},
        {{0, 100}, 0, 1},      {{0, 100}, 25, 1.25f},  // a frame at weight 0 counts in full there
        {{50, 100}, 25, 0.5f}, {{50, 100}, 75, 1.5f}, {{50, 100}, 150, 3}, {{0}, 30, 1},
    };
    for (const Case& c : cases) {
        Mesh mesh("m");
        mesh.SetVertices({{0, 0, 0}});
        for (std::size_t f = 0; f < c.frameWeights.size(); ++f) {
            mesh.AddBlendShapeFrame("shape", c.frameWeights[f], {Vec3(static_cast<float>(f) + 1.0f, 0, 0)});
        }
        std::vector<Vec3> positions = mesh.Vertices();
        mesh.ApplyBlendShape(0, c.weight, positions, nullptr, nullptr);
        EXPECT_FLOAT_EQ(positions[0].x, c.expectedX)
            << "frames " << c.frameWeights.size() << " weight " << c.weight;
    }
}

TEST(MeshTest, BlendShapesAreFoundByNameAndFramesMustRise) {
    Mesh mesh("quad");
    MakeQuad(mesh);
    mesh.AddBlendShapeFrame("a", 0, std::vector<Vec3>(4));
    mesh.AddBlendShapeFrame("b", 100, std::vector<Vec3>(4));
    // A known name adds a frame to its shape, so "a" keeps index 0 although "b" came in between.
    mesh.AddBlendShapeFrame("a", 100, std::vector<Vec3>(4));
    EXPECT_EQ(mesh.BlendShapeCount(), 2);
    EXPECT_EQ(mesh.GetBlendShapeIndex("b"), 1);
    EXPECT_EQ(mesh.GetBlendShapeIndex("c"), -1);
    EXPECT_EQ(mesh.GetBlendShapeFrameCount(0), 2);
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeFrameWeight(0, 1), 100);
    // The last frame of "a" is already at 100, and an equal weight does not count as rising.
    EXPECT_THROW(mesh.AddBlendShapeFrame("a", 100, std::vector<Vec3>(4)), std::invalid_argument);
    EXPECT_THROW(mesh.AddBlendShapeFrame("d", 100, std::vector<Vec3>(3)), std::invalid_argument);
}

TEST(MeshTest, FramesKnowTheVerticesTheyMove) {
    // 200 vertices: a frame moving 70 and 150, one moving only the normal of 5, one moving none.
    Mesh mesh("strip");
    mesh.SetVertices(std::vector<Vec3>(200));
    mesh.SetNormals(std::vector<Vec3>(200, Vec3(0, 1, 0)));
    std::vector<Vec3> sparse(200);
    sparse[70] = {1, 0, 0};
    sparse[150] = {0, 0, -2};
    std::vector<Vec3> normalOnly(200);
    normalOnly[5] = {0, 0, 1};
    mesh.AddBlendShapeFrame("sparse", 100, sparse);
    mesh.AddBlendShapeFrame("sparse", 200, std::vector<Vec3>(200), normalOnly);
    mesh.AddBlendShapeFrame("still", 100, std::vector<Vec3>(200));
    const auto& frames = mesh.BlendShapes()[0].frames;
    EXPECT_EQ(frames[0].activeBegin, 70u);
    // The end is one past the last moved vertex, so the range 70 to 151 also spans the still
    // vertices between 70 and 150.
    EXPECT_EQ(frames[0].activeEnd, 151u);
    EXPECT_EQ(frames[1].activeBegin, 5u);
    EXPECT_EQ(frames[1].activeEnd, 6u);
    EXPECT_EQ(mesh.BlendShapes()[1].frames[0].activeBegin, mesh.BlendShapes()[1].frames[0].activeEnd);

    std::vector<Vec3> positions = mesh.Vertices();
    std::vector<Vec3> normals = mesh.Normals();
    // Each frame counts for half: vertex 70 moves by 0.5 * 1 + 0.5 * 0 = 0.5, and normal 5 gains
    // half of the second frame's z.
    mesh.ApplyBlendShape(0, 150, positions, &normals, nullptr);  // halfway between the two frames
    EXPECT_EQ(positions[70], Vec3(0.5f, 0, 0));
    EXPECT_EQ(positions[150], Vec3(0, 0, -1));
    EXPECT_EQ(normals[5], Vec3(0, 1, 0.5f));
    EXPECT_EQ(positions[71], Vec3(0));
}

TEST(MeshTest, RecalculatesBoundsAndNormals) {
    Mesh mesh("quad");
    MakeQuad(mesh);
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh.SetVertices({{-1, 0, 2}, {-1, 3, 2}, {1, 3, 2}, {1, 0, 2}});  // same count keeps the triangles
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds().Min(), Vec3(-1, 0, 2));
    EXPECT_EQ(mesh.GetBounds().Max(), Vec3(1, 3, 2));
    mesh.RecalculateNormals();
    for (const Vec3& n : mesh.Normals()) EXPECT_EQ(n, Vec3(0, 0, -1));

    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {5, 5, 5}});  // vertex 4 in no triangle
    mesh.SetTriangles({0, 1, 2});
    mesh.RecalculateNormals();
    // A vertex without a triangle has nothing to average and gets a zero normal.
    EXPECT_EQ(mesh.Normals()[4], Vec3(0));
    mesh.Clear();
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.VertexCount(), 0);
    // Without vertices the bounds become an empty box at the origin, not the last mesh's box.
    EXPECT_EQ(mesh.GetBounds().center, Vec3(0));
    EXPECT_EQ(mesh.GetBounds().extents, Vec3(0));
    EXPECT_EQ(mesh.Name(), "quad");
}

}  // namespace
}  // namespace engine
