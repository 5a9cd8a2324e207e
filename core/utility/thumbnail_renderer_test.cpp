/*
 * Draws small scenes into thumbnails and checks the pixels, the camera pose and the state of the
 * scene around the call. The fixture gives each of its tests a fresh runtime with a scope on it
 * and one cube mesh, which AddCube hangs on new red objects. What exists only while Render runs is
 * inspected from a listener on the Rendering event; what must survive is compared after Render
 * returns. The last test stands apart from the fixture and checks how a render texture is copied
 * into a Texture2D of another size.
 */
#include "core/utility/thumbnail_renderer.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "core/utility/render_texture_utility.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/temporary_folder.h"

namespace vexmold {
namespace {

using engine::Vec3;

// Bits 0, 1 and 2 of a corner's index choose the positive side of x, y and z, so corner 5 (binary
// 101) is (0.5, -0.5, 0.5). The triangles rely on that numbering, two per face, all wound the same
// way; a changed corner order needs a new index list.
std::shared_ptr<engine::Mesh> Cube() {
    auto mesh = std::make_shared<engine::Mesh>("cube");
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    mesh->SetVertices(corners);
    mesh->SetTriangles({0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Members are destroyed in reverse order, so the scope ends while its runtime is still alive. Keep
// the runtime declared first.
class ThumbnailRendererTest : public ::testing::Test {
protected:
    engine::GameObject* AddCube(const Vec3& position, engine::Transform* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create("cube", parent);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<engine::MeshFilter>()->SetSharedMesh(cube);
        auto material = std::make_shared<engine::Material>("red");
        material->SetColor(engine::MaterialProperty::kColour, {1, 0, 0, 1});
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return object;
    }

    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    std::shared_ptr<engine::Mesh> cube = Cube();
};

TEST_F(ThumbnailRendererTest, EmptyObjectIsSeenFromTheDiagonalOfAUnitBoxAndEverythingIsPutBack) {
    engine::GameObject* holder = engine::GameObject::Create("holder");
    holder->GetTransform()->SetPosition({10, 0, 0});
    engine::GameObject* object = engine::GameObject::Create("empty", holder->GetTransform());
    // Set after parenting, as a world position: the holder at x = 10 must not shift it, and the
    // same point is expected again once the object is back under the holder.
    object->GetTransform()->SetPosition({3, 1, 2});
    object->SetLayer(7);
    engine::GameObject* child = engine::GameObject::Create("child", object->GetTransform());
    // Differs from the object's 7 on purpose: afterwards the child is expected on 7, not on 9,
    // because the object's layer is given to the whole subtree.
    child->SetLayer(9);
    auto sky = std::make_shared<engine::Material>("sky");
    auto& settings = engine::RenderSettings::Of(runtime);
    settings.skybox = sky;
    settings.ambientMode = engine::AmbientMode::Skybox;
    settings.ambientLight = {0.1f, 0.2f, 0.3f, 1};
    // Counted before Render, so a camera or light left behind would show as a higher number.
    const std::size_t objects = runtime.ObjectCount();

    int seen = 0;
    ThumbnailRenderer::Rendering(runtime).AddListener([&](engine::Camera& camera) {
        // Expectations inside a listener that never runs cannot fail, so the calls are counted and
        // checked to be exactly one.
        ++seen;
        const Vec3 eye = camera.GetTransform()->Position();
        // The eye sits at the object's position plus (1, 1, -1), that is (4, 2, 1), and the length
        // of that offset is the square root of 3.
        EXPECT_NEAR(glm::length(eye - Vec3(3, 1, 2)), 1.7320508f, 1e-4f);
        EXPECT_NEAR(eye.x, 4, 1e-4f);
        EXPECT_NEAR(eye.y, 2, 1e-4f);
        EXPECT_NEAR(eye.z, 1, 1e-4f);
        EXPECT_NEAR(glm::dot(camera.GetTransform()->Forward(), glm::normalize(Vec3(-1, -1, 1))), 1.0f, 1e-5f);
        EXPECT_EQ(object->GetTransform()->Parent(), nullptr);
        const int layer = ThumbnailRenderer::Layer(runtime);
        EXPECT_EQ(object->Layer(), layer);
        EXPECT_EQ(child->Layer(), layer);
        // The mask holds the single bit of the thumbnail layer, so objects on other layers stay
        // out of the picture.
        EXPECT_EQ(camera.CullingMask(), 1u << layer);
        EXPECT_EQ(settings.skybox, nullptr);
        EXPECT_EQ(settings.ambientMode, engine::AmbientMode::Flat);
        EXPECT_EQ(settings.ambientLight, engine::Color::Black());
    });
    auto sprite = ThumbnailRenderer::Render(object, {0, 1, 0, 1}, 16);
    EXPECT_EQ(seen, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Texture()->Width(), 16);
    EXPECT_EQ(sprite->TextureRect(), (engine::Sprite::Rect{0, 0, 16, 16}));
    EXPECT_EQ(sprite->Pivot(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->Texture()->GetPixel(8, 8), (engine::Color{0, 1, 0, 1})) << "nothing but the background";

    EXPECT_EQ(object->GetTransform()->Parent(), holder->GetTransform());
    EXPECT_NEAR(glm::length(object->GetTransform()->Position() - Vec3(3, 1, 2)), 0.0f, 1e-5f);
    EXPECT_EQ(object->Layer(), 7);
    EXPECT_EQ(child->Layer(), 7) << "every descendant takes the object's own layer back";
    EXPECT_EQ(settings.skybox, sky);
    EXPECT_EQ(settings.ambientMode, engine::AmbientMode::Skybox);
    EXPECT_EQ(settings.ambientLight, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(runtime.ObjectCount(), objects) << "camera and light are gone";
}

TEST_F(ThumbnailRendererTest, ObjectFillsTheMiddleOverTheBackgroundAndOnlyItIsDrawn) {
    engine::GameObject* object = AddCube({5, 0, 5});
    AddCube({5.5f, 0, 5})->SetLayer(3);  // close by, on another layer: not in the picture
    AddCube({0, 0, 0});                  // elsewhere in the scene
    engine::TemporaryFolder folder;
    // The test creates neither "photos" nor "nested", so the file can exist later only if Render
    // makes the missing folders.
    const auto png = folder / "photos/nested/cube.png";
    engine::LogCapture log;
    auto sprite = ThumbnailRenderer::Render(object, {0, 0, 1, 1}, 64, png);
    ASSERT_NE(sprite, nullptr);
    const engine::Texture2D& picture = *sprite->Texture();
    EXPECT_EQ(picture.GetPixel(0, 0), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(picture.GetPixel(63, 63), (engine::Color{0, 0, 1, 1}));
    const engine::Color middle = picture.GetPixel(32, 32);
    EXPECT_GT(middle.r, 0.2f);
    EXPECT_EQ(middle.g, 0.0f);
    EXPECT_EQ(middle.b, 0.0f) << "opaque red cube, lit by the thumbnail light alone";
    // A pixel counts as cube when its blue is below 0.5: the background has blue 1 and the cube 0.
    // Of 4096 pixels, more than 1024 and fewer than 3072 must be covered, which catches a camera
    // too far away or too close without fixing the exact outline.
    int covered = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) covered += picture.GetPixel(x, y).b < 0.5f ? 1 : 0;
    EXPECT_GT(covered, 64 * 64 / 4);
    EXPECT_LT(covered, 64 * 64 * 3 / 4);
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, png.string()), 1);
}

TEST_F(ThumbnailRendererTest, RefusesNoObjectAndImpossibleSizes) {
    engine::LogCapture log;
    EXPECT_EQ(ThumbnailRenderer::Render(nullptr, {0, 0, 0, 1}, 32), nullptr);
    engine::GameObject* object = AddCube({0, 0, 0});
    EXPECT_EQ(ThumbnailRenderer::Render(object, {0, 0, 0, 1}, 0), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    // A refused call must not leave the object moved to the thumbnail layer.
    EXPECT_EQ(object->Layer(), 0);
}

TEST(RenderTextureUtilityTest, CopiesFromTheOriginAndRestoresTheActiveTexture) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    auto source = std::make_shared<engine::RenderTexture>(4, 4, 0);
    std::vector<std::uint8_t> pixels(64, 0);
    // Red holds ten times the pixel's index, row * 4 + column, so each value tells where it came
    // from; the largest, 150, still fits a byte.
    for (std::size_t i = 0; i < 16; ++i)
        pixels[i * 4] = static_cast<std::uint8_t>(i * 10), pixels[i * 4 + 3] = 255;
    source->StorePixels(pixels);
    auto other = std::make_shared<engine::RenderTexture>(2, 2, 0);
    // Another texture is made active first, so the copy has something to put back.
    engine::RenderTexture::SetActive(runtime, other);

    auto bigger = RenderTextureUtility::ToTexture2D(source, 6);
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(engine::RenderTexture::Active(runtime), other);
    EXPECT_EQ(bigger->Width(), 6);
    // The copy keeps pixel positions and does not scale: column 2, row 1 has source index 6, hence
    // 60, though its row is now 6 pixels wide.
    EXPECT_EQ(bigger->RawData()[(1 * 6 + 2) * 4], 60) << "pixel (2, 1) of the source";
    EXPECT_EQ(bigger->GetPixel(5, 5), engine::Color::Clear()) << "beyond the source";
    auto smaller = RenderTextureUtility::ToTexture2D(source, 2);
    // The smaller copy is cut off in the same way: column 1, row 1 is source index 5, hence 50.
    EXPECT_EQ(smaller->RawData()[(1 * 2 + 1) * 4], 50);
    EXPECT_EQ(RenderTextureUtility::ToTexture2D(nullptr, 2), nullptr);
}

}  // namespace
}  // namespace vexmold
