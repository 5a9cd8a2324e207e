/*
 * Checks CPU baking of a skinned mesh (vertices, normals, bounds, blend shape weights) and, in the
 * last test, the material instances and bounds of a plain mesh renderer. The fixture builds a body
 * with two bones and a three-vertex mesh bound in that pose; its tests then move or destroy a bone
 * or set a blend shape weight and compare the result. Expected vertices are in the body's local
 * space, so the body's own position and scale show only where a test asks for them.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A renderer at (10, 0, 0) scaled 2 with two bones along z; vertex 1 sits between them.
class SkinnedMeshRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* body = GameObject::Create("body");
        body->GetTransform()->SetPosition({10, 0, 0});
        body->GetTransform()->SetLocalScale(Vec3(2));
        renderer = body->AddComponent<SkinnedMeshRenderer>();
        // The bones get local z 0 and 2, right where vertices 0 and 2 lie; the body's scale of 2
        // puts them 4 apart in the world.
        for (int b = 0; b < 2; ++b) {
            bones[b] = GameObject::Create("bone", body->GetTransform())->GetTransform();
            bones[b]->SetLocalPosition({0, 0, static_cast<float>(b) * 2.0f});
        }
        mesh = std::make_shared<Mesh>("skin");
        mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
        mesh->SetNormals(std::vector<Vec3>(3, Vec3(0, 1, 0)));
        mesh->SetTriangles({0, 1, 2});
        BoneWeight toFirst, between, toSecond;
        toFirst.weight0 = 1;
        between.weight0 = 0.5f;
        between.weight1 = 0.5f;
        between.boneIndex1 = 1;
        toSecond.weight0 = 1;
        toSecond.boneIndex0 = 1;
        mesh->SetBoneWeights({toFirst, between, toSecond});
        // A bindpose leads from mesh space into the bone's space at binding. It has to be taken
        // after the bones are placed: while they stay there, bone-to-world times bindpose gives
        // back body-to-world and nothing deforms.
        const Mat4 bodyToWorld = body->GetTransform()->LocalToWorldMatrix();
        mesh->SetBindposes(
            {bones[0]->WorldToLocalMatrix() * bodyToWorld, bones[1]->WorldToLocalMatrix() * bodyToWorld});
        // A single frame at weight 100 that moves vertex 1 alone, one unit along x.
        mesh->AddBlendShapeFrame("bulge", 100, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}});
        mesh->RecalculateBounds();
        renderer->SetSharedMesh(mesh);
        renderer->SetBones({bones[0], bones[1]});
    }

    Runtime runtime;
    // Declared after the runtime, so it ends before the runtime is destroyed.
    Runtime::Scope scope{runtime};
    SkinnedMeshRenderer* renderer = nullptr;
    Transform* bones[2] = {};
    std::shared_ptr<Mesh> mesh;
};

TEST_F(SkinnedMeshRendererTest, BindPoseBakesToTheMeshItself) {
    Mesh baked("baked");
    renderer->BakeMesh(baked);
    ASSERT_EQ(baked.VertexCount(), 3);
    for (int v = 0; v < 3; ++v) ExpectNear(baked.Vertices()[v], mesh->Vertices()[v]);
    EXPECT_EQ(baked.GetTriangles(0), mesh->GetTriangles(0));
    EXPECT_TRUE(baked.BoneWeights().empty());
    EXPECT_EQ(baked.BlendShapeCount(), 0);
    EXPECT_EQ(baked.Name(), "baked");

    // With the flag set the body's scale of 2 is baked in, so z 2 becomes 4; its position of 10
    // along x still stays out.
    renderer->BakeMesh(baked, true);
    ExpectNear(baked.Vertices()[2], {0, 0, 4});
}

TEST_F(SkinnedMeshRendererTest, BonesAndBlendShapesDeform) {
    bones[1]->SetLocalPosition({0, 1, 2});  // one local unit up
    renderer->SetBlendShapeWeight(0, 50);
    Mesh baked;
    renderer->BakeMesh(baked);
    ExpectNear(baked.Vertices()[0], {0, 0, 0});
    // Weight 50 is half of the frame at 100 and gives x 0.5; then half the influence of a bone
    // raised by 1 gives y 0.5.
    ExpectNear(baked.Vertices()[1], {0.5f, 0.5f, 1});
    ExpectNear(baked.Vertices()[2], {0, 1, 2});
    // The bounds fit the deformed vertices: x comes from vertex 1, y and z from vertex 2.
    ExpectNear(baked.GetBounds().Max(), {0.5f, 1, 2});

    bones[1]->SetLocalRotation(Euler(0, 0, 90));  // turns the second bone's normal from up to -x
    renderer->BakeMesh(baked);
    ExpectNear(baked.Normals()[2], {-1, 0, 0});
}

TEST_F(SkinnedMeshRendererTest, DestroyedBoneFollowsTheRenderer) {
    bones[1]->SetLocalPosition({0, 1, 2});
    // Vertex 2 hangs on this bone alone. With the bone gone it returns to its place in the mesh,
    // and the lift of 1 set just before is lost.
    DestroyImmediate(bones[1]->GetGameObject());
    Mesh baked;
    renderer->BakeMesh(baked);
    ExpectNear(baked.Vertices()[2], {0, 0, 2});
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsOnlyForShapesTheMeshHas) {
    // Index 5 is past the only shape and -1 is below the first; both calls must leave nothing
    // behind and must not disturb shape 0.
    renderer->SetBlendShapeWeight(5, 80);
    renderer->SetBlendShapeWeight(-1, 80);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(5), 0);
    renderer->SetBlendShapeWeight(0, 80);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 80);
}

TEST(RendererTest, MaterialsBecomeOwnInstancesOnce) {
    Runtime runtime;
    Runtime::Scope scope(runtime);
    GameObject* object = GameObject::Create("part");
    auto* filter = object->AddComponent<MeshFilter>();
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("Part");
    renderer->SetSharedMaterials({shared, shared});

    const auto first = renderer->Materials();
    EXPECT_EQ(first[0]->Name(), "Part (Instance)");
    // Two slots sharing one material still get an instance each.
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(renderer->Materials(), first);  // no instance of an instance
    first[0]->SetFloat("shine", 1);
    EXPECT_FALSE(shared->HasFloat("shine"));

    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-1, 0, 0}, {1, 2, 0}});
    mesh->RecalculateBounds();
    filter->SetSharedMesh(mesh);
    object->GetTransform()->SetPosition({0, 0, 5});
    object->GetTransform()->SetLocalScale({2, 1, 1});
    // Local bounds ignore the transform. In the world x runs from -1..1 to -2..2 by the scale, and
    // z moves from 0 to 5 by the position.
    EXPECT_EQ(renderer->LocalBounds().Max(), Vec3(1, 2, 0));
    EXPECT_EQ(renderer->WorldBounds().Min(), Vec3(-2, 0, 5));
    EXPECT_EQ(renderer->WorldBounds().Max(), Vec3(2, 2, 5));
}

}  // namespace
}  // namespace engine
