// The executable's screenshot from a window, checked as a person would look at it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "world/creature_picture_check.h"
#include "world/start_scene.h"

namespace vexmold {
namespace {

// The executable's own screenshot from a window; CI takes it under a virtual display.
TEST(WindowScreenshot, ShowsTheStartScenesCreature) {
    const char* path = std::getenv("VEXMOLD_WINDOW_SCREENSHOT");
    if (!path || !*path) GTEST_SKIP() << "set VEXMOLD_WINDOW_SCREENSHOT to a screenshot taken in a window";
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* data = stbi_load(path, &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr) << "cannot read " << path;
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
