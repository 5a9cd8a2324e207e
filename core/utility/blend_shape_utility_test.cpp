/*
 * Tests the index check, the fallback values, the warning limits and the path text on small meshes
 * built in code. Warnings are counted through a log capture, and some counts also match part of
 * the message to show which renderer or mesh was named.
 */
#include "core/utility/blend_shape_utility.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/log/log.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace vexmold {
namespace {

class BlendShapeUtilityTest : public ::testing::Test {
protected:
    // Builds a renderer below the shared parent, so its path is creature/model by default. The
    // mesh has a single vertex, which is why each shape has a single offset; 0 shapes gives a mesh
    // without any.
    engine::SkinnedMeshRenderer* MakeRenderer(int shapes, const char* name = "model") {
        engine::GameObject* object = engine::GameObject::Create(name, parent->GetTransform());
        auto* renderer = object->AddComponent<engine::SkinnedMeshRenderer>();
        auto mesh = std::make_shared<engine::Mesh>("skin");
        mesh->SetVertices({{0, 0, 0}});
        for (int s = 0; s < shapes; ++s)
            mesh->AddBlendShapeFrame("shape " + std::to_string(s), 100, {{1, 0, 0}});
        renderer->SetSharedMesh(mesh);
        return renderer;
    }

    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    // Declared last because members are initialised in order and creating an object needs the
    // scope above to be active.
    engine::GameObject* parent = engine::GameObject::Create("creature");
};

TEST_F(BlendShapeUtilityTest, OnlyIndicesOfTheMeshAreUsed) {
    engine::SkinnedMeshRenderer* renderer = MakeRenderer(2);
    engine::SkinnedMeshRenderer* noMesh = MakeRenderer(0);
    noMesh->SetSharedMesh(nullptr);
    engine::LogCapture log;
    struct Case {
        engine::SkinnedMeshRenderer* renderer;
        int index;
        bool valid;
    };
    // Covers both ends of the range for a mesh with 2 shapes, then a renderer without a mesh and
    // no renderer at all.
    for (const Case c : {Case{renderer, 0, true}, Case{renderer, 1, true}, Case{renderer, 2, false},
                         Case{renderer, -1, false}, Case{noMesh, 0, false}, Case{nullptr, 0, false}}) {
        EXPECT_EQ(BlendShapeUtility::IsValidIndex(c.renderer, c.index), c.valid) << c.index;
    }
    BlendShapeUtility::SetWeightSafe(renderer, 1, 40);
    // Index 2 has already used up this renderer's warning, so 7 is ignored silently here and in
    // the read below.
    BlendShapeUtility::SetWeightSafe(renderer, 7, 90);
    EXPECT_EQ(BlendShapeUtility::GetWeightSafe(renderer, 1, -1), 40);
    EXPECT_EQ(BlendShapeUtility::GetWeightSafe(renderer, 7, -1), -1);
    // One warning per renderer, naming where it sits and what its mesh holds.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    // The renderers with and without a mesh have the same path; the null one has an empty path.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "creature/model"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'skin', 2 blend shapes"), 1);
    // Logged for the renderer without a mesh and for the null renderer.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, BlendShapeUtility::kNoMeshText), 2);
}

TEST_F(BlendShapeUtilityTest, WarningsStopAfterTwentyRenderers) {
    engine::LogCapture log;
    // 25 renderers with two bad reads each make 50 failures. The second read of each adds nothing,
    // and the last five renderers fall beyond the limit, which leaves 20 warnings.
    for (int i = 0; i < BlendShapeUtility::kMaxWarnedRenderers + 5; ++i) {
        engine::SkinnedMeshRenderer* renderer = MakeRenderer(1);
        BlendShapeUtility::GetWeightSafe(renderer, 3, 0);
        BlendShapeUtility::GetWeightSafe(renderer, 3, 0);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), BlendShapeUtility::kMaxWarnedRenderers);
}

TEST_F(BlendShapeUtilityTest, HierarchyPathRunsFromTheRoot) {
    engine::GameObject* body = engine::GameObject::Create("body", parent->GetTransform());
    engine::GameObject* model = engine::GameObject::Create("model", body->GetTransform());
    EXPECT_EQ(BlendShapeUtility::HierarchyPath(model->GetTransform()), "creature/body/model");
    EXPECT_EQ(BlendShapeUtility::HierarchyPath(parent->GetTransform()), "creature");
    EXPECT_EQ(BlendShapeUtility::HierarchyPath(nullptr), "");
}

}  // namespace
}  // namespace vexmold
