// Pictures of the start scene's creature, off screen, checked as a person would look at them.
#include "world/start_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/database/database_manager.h"
#include "core/utility/camera_utility.h"
#include "core/utility/thumbnail_renderer.h"
#include "creature/model/catalogue/built_in_catalogue_for_tests.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_validator.h"
#include "creature/model/limb_constructor.h"
#include "engine/render/camera.h"
#include "engine/render/png_image.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/temporary_folder.h"
#include "engine/view/screen.h"
#include "profile/achievements/game_services_auth.h"
#include "profile/progress/progress_manager.h"
#include "profile/statistics/stats_manager.h"
#include "world/creature_picture_check.h"

namespace vexmold {
namespace {

// The picture check takes pixels within 0.02 of this in every channel for background, so it has to
// stay away from the creature's own colours.
constexpr engine::Color kPhotoBackground{0.1f, 0.1f, 0.12f, 1.0f};

// Runs with the real content folder but keeps saved data in a temporary one. The folder is
// declared before the runtime, which takes its path, and so outlives it.
class StartSceneTest : public ::testing::Test {
protected:
    // A photo of the creature with the given look, turned to face the photographer.
    std::shared_ptr<engine::Texture2D> Photo(const CreatureData& look, const char* png) {
        engine::GameObject* creature = BuildStartCreature(runtime, look, catalogue)->GetGameObject();
        creature->GetTransform()->SetRotation(engine::Euler(0.0f, 135.0f, 0.0f));
        auto sprite =
            ThumbnailRenderer::Render(creature, kPhotoBackground, 256, std::filesystem::current_path() / png);
        // Removed at once, not at the end of a frame: the next photo builds another creature at
        // the same place, and both would be in it.
        engine::DestroyImmediate(creature);
        return sprite ? sprite->Texture() : nullptr;
    }

    engine::TemporaryFolder data;
    engine::Runtime runtime{{.name = "game", .dataDir = data.Path(), .contentDir = VEXMOLD_CONTENT_DIR}};
    engine::Runtime::Scope scope{runtime};
    const ItemCatalogue& catalogue = BuiltInCatalogue();
};

TEST_F(StartSceneTest, PhotoOfTheCreatureShowsItsBodyColourAndBothEyes) {
    const CreatureData look = StartSceneLook::Creature();
    auto photo = Photo(look, "creature_photo.png");
    ASSERT_NE(photo, nullptr);
    // Without a ground all four corners must show the background, not just the upper two.
    ExpectCreaturePicture(InspectCreaturePicture(photo->RawData(), photo->Width(), photo->Height(),
                                                 kPhotoBackground, std::nullopt, look.primaryColour,
                                                 look.secondaryColour));

    CreatureData spotted = look;
    // Only the pattern changes. The body and the camera's view of it stay the same, so differences
    // between the photos come from the texture.
    spotted.patternID = "spots-large";
    auto other = Photo(spotted, "creature_photo_spotted.png");
    ASSERT_NE(other, nullptr);
    int differing = 0;
    for (std::size_t i = 0; i < photo->RawData().size(); i += 4)
        differing += photo->RawData()[i] != other->RawData()[i] ? 1 : 0;
    // The loop steps by four bytes and so compares the red channel of each pixel. 256 * 256 / 50
    // is 1310, about two percent of the picture.
    EXPECT_GT(differing, 256 * 256 / 50) << "another pattern makes another picture";
}

TEST_F(StartSceneTest, TheCreatureIsAValidRecordThatBuildsEveryPartAndItsTwin) {
    const CreatureData look = StartSceneLook::Creature();
    CreatureConstructor* creature = BuildStartCreature(runtime, look, catalogue);
    std::string reason;
    // Comes after the build, which is what puts the catalogue's items into the databases that the
    // record is checked against.
    EXPECT_TRUE(CreatureValidator::Validate(look, DatabaseManager::Of(runtime), &reason))
        << reason;  // against the items just registered
    EXPECT_EQ(creature->BoneCount(), 5);
    // The record has six parts, so twelve are expected: the mouth and the tail on the middle have
    // a twin as well.
    EXPECT_EQ(creature->BodyPartConstructors().size(), 2 * look.attachedBodyParts.size());
    EXPECT_EQ(creature->LegConstructors().size(), 2u);
    EXPECT_TRUE(creature->IsTextured()) << "the pattern shows";
}

// A leg drawn from a folded bone chain collapses into flat sheets whose faces lie across their
// vertex normals and speckle in depth; a round tube's faces follow their normals.
TEST_F(StartSceneTest, BothLegsBakeIntoRoundTubes) {
    CreatureConstructor* creature = BuildStartCreature(runtime, StartSceneLook::Creature(), catalogue);
    ASSERT_EQ(creature->LegConstructors().size(), 2u);
    for (const auto& entry : creature->LegConstructors()) {
        auto* skinned = entry->GetGameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>();
        ASSERT_NE(skinned, nullptr);
        engine::Mesh bake("Leg");
        // Baking gives the vertices as the bones pose them. The unposed mesh would not show a fold
        // caused by the bones' rotations.
        skinned->BakeMesh(bake);
        const auto& v = bake.Vertices();
        const auto& n = bake.Normals();
        // The triangles' indices are used for both lists below, so they must be equally long.
        ASSERT_EQ(n.size(), v.size());
        int across = 0, faces = 0;
        for (int s = 0; s < bake.SubMeshCount(); ++s) {
            const auto& t = bake.GetTriangles(s);
            for (std::size_t k = 0; k + 2 < t.size(); k += 3, ++faces) {
                const engine::Vec3 face = glm::cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
                const engine::Vec3 normal = n[t[k]] + n[t[k + 1]] + n[t[k + 2]];
                // A face without area, or one whose vertex normals cancel out, counts as 0 and
                // therefore as a failure. Normalizing it would give NaN, and as NaN < 0.5 is
                // false, a collapsed face would pass unnoticed. The absolute value makes the
                // result independent of the winding.
                const float d = glm::dot(face, face) > 1e-18f && glm::dot(normal, normal) > 1e-12f
                                    ? std::abs(glm::dot(glm::normalize(face), glm::normalize(normal)))
                                    : 0.0f;
                // A dot product of 0.5 is an angle of 60 degrees: a face leaning further than that
                // from its normals lies across them.
                across += d < 0.5f ? 1 : 0;
            }
        }
        EXPECT_EQ(across, 0) << "of " << faces << " faces of " << entry->GetGameObject()->Name();
    }
}

TEST_F(StartSceneTest, MainCameraSeesTheCreatureOnTheGround) {
    RegisterStartScene(runtime.Scenes());
    runtime.Scenes().LoadScene(kStartSceneName);
    // Lets the load take effect and the new objects run before the camera is looked up.
    runtime.Step(2);
    // After the scene's settings have applied their resolution.
    engine::Screen::Of(runtime).SetSize(640, 360);
    engine::Camera* camera = CameraUtility::FindMainCamera(runtime);
    ASSERT_NE(camera, nullptr);
    camera->Render();
    const auto pixels = engine::RenderSystem::Of(runtime).ReadScreen();
    ASSERT_EQ(pixels.size(), 640u * 360u * 4u);
    engine::WritePng(pixels, 640, 360, std::filesystem::current_path() / "start_scene.png");
    const CreatureData look = StartSceneLook::Creature();
    // The check uses only the presence of the ground colour: it then leaves the lower corners out
    // and reads the lit ground from the first pixel, since lighting changes kGround on the way to
    // the screen.
    ExpectCreaturePicture(InspectCreaturePicture(pixels, 640, 360, StartSceneLook::kBackground,
                                                 StartSceneLook::kGround, look.primaryColour,
                                                 look.secondaryColour));
}

TEST_F(StartSceneTest, KeepsThePlayersProfile) {
    RegisterStartScene(runtime.Scenes());
    runtime.Scenes().LoadScene(kStartSceneName);
    runtime.Step(2);
    ASSERT_NE(GameServicesAuth::Instance(), nullptr);
    EXPECT_TRUE(GameServicesAuth::Instance()->IsSignedIn());
    ASSERT_NE(StatsManager::Instance(), nullptr);
    ASSERT_NE(ProgressManager::Instance(), nullptr);
    EXPECT_TRUE(ProgressManager::Instance()->IsMapUnlocked(Map::Custom));
    // The data folder is new for each test, so the file can only have been written while the scene
    // loaded and ran its two steps.
    EXPECT_TRUE(std::filesystem::exists(data.Path() / ProgressManager::kFileName));
}

}  // namespace
}  // namespace vexmold
