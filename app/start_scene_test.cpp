// Pictures of the start scene's creature, off screen and from the window, checked as a person
// would look at them.
#include "app/start_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "app/creature_picture_check.h"
#include "core/utility/camera_utility.h"
#include "core/utility/thumbnail_renderer.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_validator.h"
#include "engine/render/camera.h"
#include "engine/render/png_image.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"

namespace vexmold {
namespace {

constexpr engine::Color kPhotoBackground{0.1f, 0.1f, 0.12f, 1.0f};

// Member order matters: the scope needs a constructed runtime, and both exist before the catalogue
// is loaded. Destruction runs the other way, so the runtime goes last.
class StartSceneTest : public ::testing::Test {
protected:
    // A photo of the creature with the given look, turned to face the photographer.
    std::shared_ptr<engine::Texture2D> Photo(const CreatureData& look, const char* png) {
        engine::GameObject* creature = BuildStartCreature(look, catalogue)->GetGameObject();
        creature->GetTransform()->SetRotation(engine::Euler(0.0f, 135.0f, 0.0f));
        auto sprite =
            ThumbnailRenderer::Render(creature, kPhotoBackground, 256, std::filesystem::current_path() / png);
        // A test may take several photos in one runtime; removing the creature right after its
        // picture keeps it out of the next one.
        engine::DestroyImmediate(creature);
        // A render without a result becomes a null texture, which the tests assert against before
        // reading pixels.
        return sprite ? sprite->Texture() : nullptr;
    }

    engine::Runtime runtime{{.name = "game", .contentDir = VEXMOLD_CONTENT_DIR}};
    engine::Runtime::Scope scope{runtime};
    ItemCatalogue catalogue =
        ItemCatalogue::LoadFile(std::filesystem::path(VEXMOLD_CONTENT_DIR) / ItemCatalogue::kFileName);
};

TEST_F(StartSceneTest, PhotoOfTheCreatureShowsItsBodyColourAndBothEyes) {
    const CreatureData look = StartSceneLook::Creature();
    auto photo = Photo(look, "creature_photo.png");
    ASSERT_NE(photo, nullptr);
    // There is no ground in a photo, hence the nullopt where the scene tests pass the ground
    // colour.
    ExpectCreaturePicture(InspectCreaturePicture(photo->RawData(), photo->Width(), photo->Height(),
                                                 kPhotoBackground, std::nullopt, look.primaryColour,
                                                 look.secondaryColour));

    CreatureData spotted = look;
    // Only the pattern changes, so differences between the two photos come from it and not from
    // pose, colours or light.
    spotted.patternID = "spots-large";
    auto other = Photo(spotted, "creature_photo_spotted.png");
    ASSERT_NE(other, nullptr);
    int differing = 0;
    // Steps over four bytes per pixel and compares the first one alone, so a pixel that differs
    // just in the other channels is not counted.
    for (std::size_t i = 0; i < photo->RawData().size(); i += 4)
        differing += photo->RawData()[i] != other->RawData()[i] ? 1 : 0;
    // Integer division gives 65536 / 50 = 1310, so at least 1311 pixels, about 2 percent of the
    // picture, have to differ.
    EXPECT_GT(differing, 256 * 256 / 50) << "another pattern makes another picture";
}

TEST_F(StartSceneTest, TheCreatureIsAValidRecordThatBuildsEveryPartAndItsTwin) {
    const CreatureData look = StartSceneLook::Creature();
    CreatureConstructor* creature = BuildStartCreature(look, catalogue);
    std::string reason;
    EXPECT_TRUE(CreatureValidator::Validate(look, &reason)) << reason;  // against the items just registered
    EXPECT_EQ(creature->BoneCount(), 5);
    // Each record in the look stands for a part and its twin, hence twice as many constructors as
    // records.
    EXPECT_EQ(creature->BodyPartConstructors().size(), 2 * look.attachedBodyParts.size());
    EXPECT_EQ(creature->LegConstructors().size(), 2u);
    EXPECT_TRUE(creature->IsTextured()) << "the pattern shows";
}

TEST_F(StartSceneTest, MainCameraSeesTheCreatureOnTheGround) {
    // The picture below is read, saved and inspected as 640 by 360, so the screen has to have that
    // size before the camera renders.
    engine::Screen::Of(runtime).SetSize(640, 360);
    RegisterStartScene(runtime.Scenes());
    runtime.Scenes().LoadScene(kStartSceneName);
    runtime.Step(2);
    engine::Camera* camera = CameraUtility::FindMainCamera(runtime);
    ASSERT_NE(camera, nullptr);
    camera->Render();
    const auto pixels = engine::RenderSystem::Of(runtime).ReadScreen();
    // 640 * 360 * 4 = 921600 bytes. Asserted first because the PNG writer and the inspection are
    // given fixed dimensions.
    ASSERT_EQ(pixels.size(), 640u * 360u * 4u);
    engine::WritePng(pixels, 640, 360, std::filesystem::current_path() / "start_scene.png");
    const CreatureData look = StartSceneLook::Creature();
    ExpectCreaturePicture(InspectCreaturePicture(pixels, 640, 360, StartSceneLook::kBackground,
                                                 StartSceneLook::kGround, look.primaryColour,
                                                 look.secondaryColour));
}

// The executable's own screenshot from a window; CI takes it under a virtual display.
TEST(WindowScreenshot, ShowsTheStartScenesCreature) {
    const char* path = std::getenv("VEXMOLD_WINDOW_SCREENSHOT");
    // An empty variable counts as unset, so an ordinary test run skips this instead of failing.
    if (!path || !*path) GTEST_SKIP() << "set VEXMOLD_WINDOW_SCREENSHOT to a screenshot taken in a window";
    int width = 0, height = 0, channels = 0;
    // stb_image delivers the top row first by default; the flip puts the bottom row first. The
    // setting stays in force for later loads, so it must come before this one.
    stbi_set_flip_vertically_on_load(1);
    // The last argument forces four channels whatever the file holds. `channels` receives the
    // file's own count and must not be used to size the buffer.
    stbi_uc* data = stbi_load(path, &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr) << "cannot read " << path;
    // Copies the pixels so that stb's buffer can be freed before the checks. Widening each factor
    // first keeps the product out of int arithmetic.
    const std::vector<std::uint8_t> pixels(
        data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    stbi_image_free(data);
    const CreatureData look = StartSceneLook::Creature();
    ExpectCreaturePicture(InspectCreaturePicture(pixels, width, height, StartSceneLook::kBackground,
                                                 StartSceneLook::kGround, look.primaryColour,
                                                 look.secondaryColour));
}

}  // namespace
}  // namespace vexmold
