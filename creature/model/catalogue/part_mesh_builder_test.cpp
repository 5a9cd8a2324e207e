/*
 * Checks the procedural part meshes by their geometry instead of stored vertex data. One helper
 * compares triangle winding with vertex normals and serves both the placed shapes and the limb
 * tube. The stretch test applies blend shapes to a copy of the vertices and measures how far the
 * part reaches. The limb test goes furthest: it feeds its mesh to MakePartTemplates, instantiates
 * the result inside an engine runtime and bakes the skinned renderer at rest, bent and bulged.
 */
#include "creature/model/catalogue/part_mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "creature/model/catalogue/part_template_builder.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

using engine::Vec3;

// Every triangle faces the way its vertices' normals point, and every normal has unit length.
void ExpectConsistentFaces(const engine::Mesh& mesh) {
    const auto& p = mesh.Vertices();
    const auto& n = mesh.Normals();
    ASSERT_EQ(n.size(), p.size());
    for (const Vec3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // The cross product of two edges gives the direction set by the winding. A positive
            // dot product with the summed vertex normals means that both agree; a triangle of zero
            // area gives 0 and fails too.
            const Vec3 face = glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
            EXPECT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f)
                << mesh.Name() << " triangle " << i / 3;
        }
    }
}

TEST(PartMeshBuilderTest, ShapesFaceOutwardsWherePlaced) {
    PartShape sphere;
    sphere.radius = 0.1f;
    PartShape bentCone;
    bentCone.kind = PartShapeKind::Cone;
    bentCone.bend = 60.0f;
    bentCone.tipRadius = 0.0f;
    bentCone.material = 1;
    PartShape tube;
    tube.kind = PartShapeKind::Cone;
    tube.tipRadius = tube.radius;
    tube.position = {1, 0, 0};
    // A negative scale on one axis turns the winding inside out, so this shape passes only if the
    // builder makes up for the mirroring.
    tube.scale = {-1, 0.5f, 2};  // mirrored and squashed
    PartShape fan;
    fan.kind = PartShapeKind::Fan;
    fan.rotation = {0, 0, 90};
    fan.material = 1;
    for (const PartShape& shape : {sphere, bentCone, tube, fan}) {
        const auto mesh = BuildShapeMesh({shape}, 2, "shape");
        EXPECT_GT(mesh->VertexCount(), 0);
        EXPECT_GT(mesh->GetTriangles(shape.material).size(), 0u);
        EXPECT_TRUE(mesh->GetTriangles(1 - shape.material).empty());
        ExpectConsistentFaces(*mesh);
    }
    const auto placed = BuildShapeMesh({tube}, 1, "tube");
    EXPECT_NEAR(placed->GetBounds().Min().z, 0.0f, 1e-5f);
    EXPECT_NEAR(placed->GetBounds().Max().z, 0.4f, 1e-5f);  // length 0.2 scaled by 2
    EXPECT_NEAR(placed->GetBounds().center.x, 1.0f, 1e-5f);
    // A bent cone curls towards +y.
    EXPECT_GT(BuildShapeMesh({bentCone}, 2, "horn")->GetBounds().Max().y, 0.05f);
    EXPECT_THROW(BuildShapeMesh({sphere}, 0, "none"), std::invalid_argument);
    PartShape tooFine = sphere;
    tooFine.segments = 1000;
    EXPECT_THROW(BuildShapeMesh({tooFine}, 1, "fine"), std::invalid_argument);
}

TEST(PartMeshBuilderTest, StretchShapesDoubleOrHalveTheirAxis) {
    PartShape sphere;
    sphere.radius = 0.1f;
    // Lifting the ball by its radius puts it at z 0 to 0.2, so scaling about z = 0 moves its top
    // from 0.2 to 0.4 or 0.1.
    sphere.position = {0, 0, 0.1f};
    auto mesh = BuildShapeMesh({sphere}, 1, "ball");
    AddStretchShapes(*mesh, Transformation::Scale | Transformation::StretchX | Transformation::StretchZ);
    // Scale adds no shapes, and the two stretch axes add two each: X negative 0, X positive 1, Z
    // negative 2, Z positive 3. Y was not requested, so its lookup gives -1.
    ASSERT_EQ(mesh->BlendShapeCount(), 4);
    EXPECT_EQ(mesh->GetBlendShapeIndex(StretchShapeName(0, false)), 0);
    EXPECT_EQ(mesh->GetBlendShapeIndex(StretchShapeName(2, true)), 3);
    EXPECT_EQ(mesh->GetBlendShapeIndex(StretchShapeName(1, true)), -1);

    auto extentAfter = [&](int shape, int axis) {
        std::vector<Vec3> positions = mesh->Vertices();
        mesh->ApplyBlendShape(shape, 100.0f, positions, nullptr, nullptr);
        float top = -1e9f;
        for (const Vec3& p : positions) top = std::max(top, p[axis]);
        return top;
    };
    EXPECT_NEAR(extentAfter(3, 2), 0.4f, 1e-5f);  // z from 0.2 to 0.4
    EXPECT_NEAR(extentAfter(2, 2), 0.1f, 1e-5f);  // z from 0.2 to 0.1
    EXPECT_NEAR(extentAfter(1, 0), 0.2f, 1e-5f);  // x from 0.1 to 0.2
}

TEST(PartMeshBuilderTest, LimbSkinsToItsBoneChain) {
    LimbShape limb;
    limb.bones = 3;
    limb.boneLength = 0.2f;
    auto mesh = BuildLimbMesh(limb, "arm");
    ASSERT_EQ(mesh->BlendShapeCount(), 3);
    EXPECT_EQ(mesh->GetBlendShapeName(1), LimbBulgeShapeName(1));
    ASSERT_EQ(mesh->Bindposes().size(), 3u);
    ExpectConsistentFaces(*mesh);
    for (const auto& w : mesh->BoneWeights()) {
        EXPECT_NEAR(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1.0f, 1e-5f);
        EXPECT_GE(w.boneIndex0, 0);
        EXPECT_LT(w.boneIndex0, 3);
        EXPECT_LT(w.boneIndex1, 3);
    }

    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    const auto templates = MakePartTemplates("arm", mesh, {std::make_shared<engine::Material>()}, limb);
    engine::GameObject* arm =
        engine::Instantiate(*templates.constructible, {5, 0, 0}, engine::QuatIdentity());
    auto* renderer = arm->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->Bones().size(), 3u);
    EXPECT_EQ(renderer->RootBone(), renderer->Bones()[0].Get());
    engine::Transform* tip = arm->GetTransform()->Find("Bone 0/Bone 1/Bone 2/Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->Position().z, 0.6f, 1e-5f);

    engine::Mesh baked;
    renderer->BakeMesh(baked);  // at the bind pose: the mesh itself
    for (int v = 0; v < mesh->VertexCount(); ++v)
        EXPECT_NEAR(glm::distance(baked.Vertices()[v], mesh->Vertices()[v]), 0.0f, 1e-5f);

    // Turning bone 1 by -90 degrees about x points its +z at +y. The elbow sits at z = 0.2 and the
    // two bones from there on span 0.4, so the tube now reaches up beyond 0.3 and no longer
    // forward beyond 0.3.
    renderer->Bones()[1]->SetLocalRotation(engine::Euler(-90, 0, 0));  // bend the elbow up
    renderer->BakeMesh(baked);
    EXPECT_GT(baked.GetBounds().Max().y, 0.3f);
    EXPECT_LT(baked.GetBounds().Max().z, 0.3f);

    renderer->Bones()[1]->SetLocalRotation(engine::QuatIdentity());
    renderer->SetBlendShapeWeight(0, 100);  // the first bone bulges, the last does not
    renderer->BakeMesh(baked);
    float nearRoot = 0.0f;
    float nearTip = 0.0f;
    for (const Vec3& p : baked.Vertices()) {
        const float radial = std::sqrt(p.x * p.x + p.y * p.y);
        // Samples are taken at mid-bone: bone 0 covers z 0 to 0.2 and bone 2 covers 0.4 to 0.6,
        // hence the bands around 0.1 and 0.5.
        if (std::abs(p.z - 0.1f) < 0.03f) nearRoot = std::max(nearRoot, radial);
        if (std::abs(p.z - 0.5f) < 0.03f) nearTip = std::max(nearTip, radial);
    }
    // The limit is 1.8 * 0.05 * 0.98, about 0.088, against a resting radius of at most 0.05. Near
    // the tip the taper towards 0.04 keeps an unbulged tube below 0.05.
    EXPECT_GT(nearRoot, 1.8f * limb.radius * 0.98f);
    EXPECT_LT(nearTip, limb.radius);
}

}  // namespace
}  // namespace vexmold
