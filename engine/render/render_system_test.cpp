// Draws small scenes off screen and checks the pixels that come back.
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_image.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/view/render_texture.h"

namespace engine {
namespace {

using Rgba = std::array<int, 4>;

// Red for the primary colour, green for the secondary, allowing for filtering at the edges.
bool IsRed(const Rgba& p) { return p[0] > 200 && p[1] < 50; }
bool IsGreen(const Rgba& p) { return p[1] > 200 && p[0] < 50; }

// A unit square in the XY plane, facing -Z (towards a camera behind it).
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>("quad");
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 0, -1)));
    mesh->SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Triangle 0, 2, 1 has the edges (1, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1),
    // the same way as the normals above.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateBounds();
    return mesh;
}

// Sets the colour alone, so shine, metal and pattern stay at the material's defaults until a test
// changes them.
std::shared_ptr<Material> Plain(const Color& colour) {
    auto material = std::make_shared<Material>("plain");
    material->SetColor(MaterialProperty::kColour, colour);
    return material;
}

// A 64 x 64 camera at (0, 0, -2) looking along +Z, clearing to blue, no ambient light, and one
// white directional light shining along +Z.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With black ambient light the fixture's one light is all there is, so a surface it does
        // not reach comes out black and cannot be mistaken for the blue background.
        RenderSettings::Of(runtime).ambientMode = AmbientMode::Flat;
        RenderSettings::Of(runtime).ambientLight = Color::Black();
        GameObject* eye = GameObject::Create("camera");
        eye->GetTransform()->SetPosition({0, 0, -2});
        camera = eye->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 1, 1});
        // Drawing into a texture lets At read the result back after each render.
        camera->SetTargetTexture(target);
        GameObject* sun = GameObject::Create("sun");
        light = sun->AddComponent<Light>();
        light->SetType(LightType::Directional);
    }

    MeshRenderer* AddQuad(const Vec3& position, std::shared_ptr<Material> material,
                          const char* name = "quad") {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        // All squares share the fixture's one mesh; only their position and material differ.
        object->AddComponent<MeshFilter>()->SetSharedMesh(quad);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }

    // Rows run from the bottom, so a larger y is higher in the picture. The 64 is the target's
    // width: pixel (32, 32) starts at byte (32 * 64 + 32) * 4 = 8320.
    Rgba At(int x, int y) const {
        const auto& p = target->Pixels();
        const std::size_t o = (static_cast<std::size_t>(y) * 64u + static_cast<std::size_t>(x)) * 4u;
        return {p[o], p[o + 1], p[o + 2], p[o + 3]};
    }

    Runtime runtime;
    // Has to follow `runtime`, which it refers to: members are built in this order and destroyed
    // in reverse. The objects in these tests are created without naming a runtime.
    Runtime::Scope scope{runtime};
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(64, 64, 24);
    std::shared_ptr<Mesh> quad = Quad();
    Camera* camera = nullptr;
    Light* light = nullptr;
};

constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};

TEST_F(RenderTest, ClearsAndDrawsALitSquareInTheMiddle) {
    camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
    camera->Render();
    // Each channel is the colour times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
    EXPECT_EQ(At(0, 0), (Rgba{51, 102, 153, 255}));
    EXPECT_EQ(At(63, 63), (Rgba{51, 102, 153, 255}));

    camera->SetBackgroundColor({0, 0, 1, 1});
    AddQuad({0, 0, 0}, Plain({1, 0, 0, 1}));
    camera->Render();
    EXPECT_EQ(At(32, 32), kRed);
    EXPECT_EQ(At(2, 2), kBlue);
    // The square spans about 43% of the height around the centre: rows 18 to 45.
    EXPECT_EQ(At(32, 20), kRed);
    // Row 14 lies below the square's first row, 18, so the background shows.
    EXPECT_EQ(At(32, 14), kBlue);
}

TEST_F(RenderTest, CullingMasksOfCamerasAndLights) {
    MeshRenderer* square = AddQuad({0, 0, 0}, Plain({1, 0, 0, 1}));
    square->GetGameObject()->SetLayer(8);
    // Bit 8 stands for layer 8, so this camera sees every layer but the square's.
    camera->SetCullingMask(~(1u << 8));
    camera->Render();
    EXPECT_EQ(At(32, 32), kBlue);

    camera->SetCullingMask(1u << 8);
    // The camera now sees the square while the light leaves its layer out, so the square is drawn
    // but gets no light.
    light->SetCullingMask(~(1u << 8));
    camera->Render();
    EXPECT_EQ(At(32, 32), (Rgba{0, 0, 0, 255})) << "unlit, with no ambient light";

    RenderSettings::Of(runtime).ambientLight = {0.5f, 0.5f, 0.5f, 1};
    camera->Render();
    // Half ambient light on full red gives 0.5 * 255 = 127.5, so either way of rounding passes;
    // green stays at 0 because the material has none.
    EXPECT_NEAR(At(32, 32)[0], 128, 1);
    EXPECT_EQ(At(32, 32)[1], 0);
}

TEST_F(RenderTest, PointLightsFadeToNothingAtTheirRange) {
    light->SetType(LightType::Point);
    // The light is 1 unit in front of the square: inside the range of 3, and just outside the
    // range of 0.9 set later.
    light->GetTransform()->SetPosition({0, 0, -1});
    light->SetRange(3);
    AddQuad({0, 0, 0}, Plain({1, 1, 1, 1}));
    camera->Render();
    const int near = At(32, 32)[0];
    EXPECT_GT(near, 150);
    light->SetRange(0.9f);
    camera->Render();
    EXPECT_EQ(At(32, 32)[0], 0);
}

TEST_F(RenderTest, NearerSurfacesHideFartherOnes) {
    AddQuad({0, 0, 1}, Plain({0, 1, 0, 1}), "far");
    AddQuad({0.3f, 0, 0}, Plain({1, 0, 0, 1}), "near");
    camera->Render();
    // At distance 2 a unit covers about 27.7 pixels, so the near square, 0.3 to the right, spans
    // columns 27 to 54. The far one, at distance 3, spans about 23 to 41. Both cover column 36,
    // and only the far one covers column 24.
    EXPECT_EQ(At(36, 32), kRed);
    EXPECT_EQ(At(24, 32), (Rgba{0, 255, 0, 255}));
}

TEST_F(RenderTest, PatternBlendsTheTwoColoursWithTilingAndOffset) {
    // Left half dark (the primary colour shows), right half bright (the secondary colour shows).
    auto pattern = std::make_shared<Texture2D>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pattern->SetPixel(x, y, x < 16 ? Color::Black() : Color::White());
    auto body = std::make_shared<Material>("body");
    body->SetColor(MaterialProperty::kPrimaryColour, {1, 0, 0, 1});
    body->SetColor(MaterialProperty::kSecondaryColour, {0, 1, 0, 1});
    body->SetTexture(MaterialProperty::kPattern, pattern);
    AddQuad({0, 0, 0}, body);
    // The square covers columns 18 to 45; sample at its eighths.
    const auto eighth = [](int k) { return 18 + (28 * (2 * k + 1)) / 16; };

    camera->Render();
    EXPECT_TRUE(IsRed(At(eighth(1), 32)));
    EXPECT_TRUE(IsGreen(At(eighth(6), 32)));

    body->SetTextureOffset(MaterialProperty::kPattern, {0.5f, 0});
    camera->Render();
    // Half a pattern of offset swaps the halves: a point at about 0.2 now reads 0.7, and one at
    // 0.8 reads 1.3, which wraps round to 0.3.
    EXPECT_TRUE(IsGreen(At(eighth(1), 32)));
    EXPECT_TRUE(IsRed(At(eighth(6), 32)));

    body->SetTextureOffset(MaterialProperty::kPattern, {0, 0});
    // Two repeats across the width give dark and bright quarters in turn. Eighths 0, 2, 4 and 6
    // take one sample from each quarter.
    body->SetTextureScale(MaterialProperty::kPattern, {2, 1});
    camera->Render();
    EXPECT_TRUE(IsRed(At(eighth(0), 32)));
    EXPECT_TRUE(IsGreen(At(eighth(2), 32)));
    EXPECT_TRUE(IsRed(At(eighth(4), 32)));
    EXPECT_TRUE(IsGreen(At(eighth(6), 32)));

    // A changed pattern is uploaded again.
    pattern->Fill(Color::White());
    camera->Render();
    // This eighth was red in the last draw, so green shows that the new pixels were used.
    EXPECT_TRUE(IsGreen(At(eighth(0), 32)));
}

TEST_F(RenderTest, ShineAddsAHighlightAndMetalDarkensTheDiffuse) {
    light->SetType(LightType::Point);
    light->GetTransform()->SetPosition({0, 0, -1.5f});
    // A range this long keeps the fading with distance from mattering in the comparisons below.
    light->SetRange(100);
    auto grey = Plain({0.5f, 0.5f, 0.5f, 1});
    AddQuad({0, 0, 0}, grey);
    camera->Render();
    const int matte = At(32, 32)[0];
    grey->SetFloat(MaterialProperty::kShine, 1);
    camera->Render();
    EXPECT_GT(At(32, 32)[0], matte + 5);
    // Camera, light and the square's middle lie on one line, so the light is reflected straight
    // back there and less so towards the edge at column 20.
    EXPECT_LT(At(20, 32)[0], At(32, 32)[0]) << "the highlight sits where the light reflects";
    // Shine goes back to 0, so the last comparison with `matte` shows the effect of metal alone.
    grey->SetFloat(MaterialProperty::kShine, 0);
    grey->SetFloat(MaterialProperty::kMetallic, 1);
    camera->Render();
    EXPECT_LT(At(32, 32)[0], matte / 4);
}

TEST_F(RenderTest, SkinnedMeshesDrawTheirBonesAndBlendShapes) {
    GameObject* body = GameObject::Create("body");
    auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
    Transform* bone = GameObject::Create("bone", body->GetTransform())->GetTransform();
    auto mesh = Quad();
    // Each vertex follows bone 0 in full, and with an identity bind pose the bone's own movement
    // is the mesh's movement.
    mesh->SetBoneWeights(std::vector<BoneWeight>(4, BoneWeight{.weight0 = 1}));
    mesh->SetBindposes({Mat4(1.0f)});
    mesh->AddBlendShapeFrame("up", 100, std::vector<Vec3>(4, Vec3(0, 0.6f, 0)));
    skinned->SetSharedMesh(mesh);
    skinned->SetBones({bone});
    skinned->SetSharedMaterial(Plain({1, 0, 0, 1}));

    camera->Render();
    EXPECT_EQ(At(32, 32), kRed);
    skinned->SetBlendShapeWeight(0, 100);
    camera->Render();
    // The shape lifts the square by 0.6 units, about 17 rows, to rows 35 to 62. That clears the
    // middle and covers row 52.
    EXPECT_EQ(At(32, 32), kBlue);
    EXPECT_EQ(At(32, 52), kRed);
    // The weight goes back to 0, so only the bone moves the square next: 0.6 to the right, to
    // columns 35 to 62.
    skinned->SetBlendShapeWeight(0, 0);
    bone->SetLocalPosition({0.6f, 0, 0});
    camera->Render();
    EXPECT_EQ(At(26, 32), kBlue);
    EXPECT_EQ(At(52, 32), kRed);
}

TEST_F(RenderTest, OrthographicCamerasShowTheSameSizeAtAnyDistance) {
    camera->SetOrthographic(true);
    // 64 rows over 2 units make 32 rows per unit, so the square spans rows 16 to 47. Row 17 is
    // just inside and row 14 just outside, at either distance.
    camera->SetOrthographicSize(1);  // the view is 2 units high: the square covers the middle half
    AddQuad({0, 0, 0}, Plain({1, 0, 0, 1}));
    for (float distance : {2.0f, 40.0f}) {
        camera->GetTransform()->SetPosition({0, 0, -distance});
        camera->Render();
        EXPECT_EQ(At(32, 17), kRed) << distance;
        EXPECT_EQ(At(32, 14), kBlue) << distance;
    }
}

TEST_F(RenderTest, CamerasThatKeepTheColourDrawOverTheTexture) {
    AddQuad({0, 0, 0}, Plain({1, 0, 0, 1}));
    camera->Render();
    camera->GetTransform()->SetPosition({1, 0, -2});
    // The colour is kept, so Draw first puts the texture's stored pixels into the framebuffer. The
    // camera moved 1 unit to the right, which shifts the square about 28 columns left, to end near
    // column 18.
    camera->SetClearFlags(CameraClearFlags::Depth);
    camera->Render();
    EXPECT_EQ(At(60, 32), kBlue);
    EXPECT_EQ(At(40, 32), kRed) << "left from the first draw";
    EXPECT_EQ(At(5, 32), kRed) << "drawn by the second";
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->Render();
    // Clearing to a colour again wipes what the first draw had left at column 40.
    EXPECT_EQ(At(40, 32), kBlue);
}

TEST_F(RenderTest, TexturesReadTheActiveRenderTexture) {
    AddQuad({0, 0, 0}, Plain({1, 0, 0, 1}));
    camera->Render();
    Texture2D copy(8, 8);
    EXPECT_FALSE(copy.ReadPixels(runtime, 0, 0, 8, 8, 0, 0)) << "none active";
    RenderTexture::SetActive(runtime, target);
    // The 8 x 8 block from (28, 28) lies wholly inside the red square, and pixel (4, 4) of the
    // copy comes from (32, 32).
    ASSERT_TRUE(copy.ReadPixels(runtime, 28, 28, 8, 8, 0, 0));
    // No render texture is active from here on, so the next read depends only on the one it is
    // given.
    RenderTexture::SetActive(runtime, nullptr);
    EXPECT_EQ(copy.GetPixel(4, 4), (Color{1, 0, 0, 1}));
    Texture2D direct(8, 8);
    direct.ReadPixels(*target, 28, 28, 8, 8, 0, 0);
    EXPECT_EQ(direct.GetPixel(4, 4), (Color{1, 0, 0, 1})) << "from a render texture named directly";
    target->Release();
    // This corner was blue when drawn, so the red that stays in `direct` shows that it was left
    // untouched.
    direct.ReadPixels(*target, 0, 0, 8, 8, 0, 0);
    EXPECT_EQ(direct.GetPixel(4, 4), (Color{1, 0, 0, 1})) << "a released render texture gives nothing";
    const auto png = EncodePng(copy);
    ASSERT_GT(png.size(), 8u);
    // A PNG file starts with an eight-byte signature whose second to fourth bytes spell PNG.
    EXPECT_EQ(png[1], 'P');
}

TEST_F(RenderTest, SkyGradientBehindCamerasThatClearToTheSky) {
    auto sky = std::make_shared<Material>("sky");
    sky->SetColor(RenderSettings::kSkyColour, {0, 1, 0, 1});
    sky->SetColor(RenderSettings::kGroundColour, {1, 0, 0, 1});
    RenderSettings::Of(runtime).skybox = sky;
    camera->SetClearFlags(CameraClearFlags::Skybox);
    camera->Render();
    // Row 60 is near the top and row 3 near the bottom, far enough from the horizon for each to
    // show one pure colour.
    EXPECT_EQ(At(32, 60), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(32, 3), kRed);
}

TEST_F(RenderTest, RenderersAndLightsAreListedWhileTheyAreOn) {
    MeshRenderer* a = AddQuad({0, 0, 0}, Plain({1, 0, 0, 1}), "a");
    MeshRenderer* b = AddQuad({0, 0, 0}, Plain({1, 0, 0, 1}), "b");
    RenderSystem& system = RenderSystem::Of(runtime);
    using List = std::vector<Renderer*>;
    EXPECT_EQ(system.Renderers(), (List{a, b}));
    a->SetEnabled(false);
    EXPECT_EQ(system.Renderers(), (List{b}));
    a->SetEnabled(true);
    // Coming on again gives `a` a new ticket and an entry at the end, and its old entry is
    // dropped.
    EXPECT_EQ(system.Renderers(), (List{b, a})) << "in the order they came on";
    b->GetGameObject()->SetActive(false);
    EXPECT_EQ(system.Renderers(), (List{a}));
    b->GetGameObject()->SetActive(true);
    // Disabled while its object is active, so that the object's switch off and on has a disabled
    // renderer to leave alone.
    b->SetEnabled(false);
    b->GetGameObject()->SetActive(false);
    b->GetGameObject()->SetActive(true);
    EXPECT_EQ(system.Renderers(), (List{a})) << "activation does not switch on a disabled renderer";
    b->SetEnabled(true);

    GameObject* parent = GameObject::Create("parent");
    a->GetTransform()->SetParent(parent->GetTransform());
    parent->SetActive(false);
    EXPECT_EQ(system.Renderers(), (List{b})) << "under an inactive parent";
    parent->SetActive(true);
    // `a` hangs below the parent and is destroyed with it.
    DestroyImmediate(parent);
    EXPECT_EQ(system.Renderers(), (List{b}));

    // A renderer whose destruction is pending is not drawn, though it is listed until the frame ends.
    Destroy(b);
    camera->Render();
    EXPECT_EQ(At(32, 32), kBlue);
    // The list still holds `b` here, so the count shows that drawing passed it over.
    EXPECT_EQ(system.LastFrameStats().drawnRenderers, 0);
    // One step ends the frame and carries out the pending destruction.
    runtime.Step(1);
    EXPECT_TRUE(system.Renderers().empty());

    // Lights go through the same list code as renderers, so disabling and destroying must take
    // them off too.
    EXPECT_EQ(system.Lights(), (std::vector<Light*>{light}));
    light->SetEnabled(false);
    EXPECT_TRUE(system.Lights().empty());
    light->SetEnabled(true);
    DestroyImmediate(light->GetGameObject());
    EXPECT_TRUE(system.Lights().empty());
}

TEST_F(RenderTest, SkinnedMeshesAreBakedOncePerFrameForAllCameras) {
    GameObject* body = GameObject::Create("body");
    auto* skinned = body->AddComponent<SkinnedMeshRenderer>();
    auto mesh = Quad();
    mesh->AddBlendShapeFrame("up", 100, std::vector<Vec3>(4, Vec3(0, 0.6f, 0)));
    skinned->SetSharedMesh(mesh);
    skinned->SetSharedMaterial(Plain({1, 0, 0, 1}));
    // A blend shape at work makes the mesh need baking; `rigid` has neither shapes nor bones.
    skinned->SetBlendShapeWeight(0, 100);
    // A rigid skinned mesh draws its own mesh; one on a layer no camera draws is not baked.
    auto* rigid = GameObject::Create("rigid")->AddComponent<SkinnedMeshRenderer>();
    rigid->SetSharedMesh(Quad());
    rigid->GetTransform()->SetPosition({0, 0, 5});
    auto* unseen = GameObject::Create("unseen")->AddComponent<SkinnedMeshRenderer>();
    unseen->SetSharedMesh(mesh);
    unseen->GetGameObject()->SetLayer(9);
    // Both cameras leave out layer 9, and the frame is prepared for the masks of all cameras
    // together, so `unseen` is left out before baking.
    camera->SetCullingMask(~(1u << 9));

    GameObject* eye = GameObject::Create("second camera");
    eye->GetTransform()->SetPosition({0, 0, -2});
    auto* second = eye->AddComponent<Camera>();
    second->SetClearFlags(CameraClearFlags::SolidColor);
    second->SetBackgroundColor({0, 0, 1, 1});
    second->SetCullingMask(~(1u << 9));
    auto secondTarget = std::make_shared<RenderTexture>(64, 64, 24);
    second->SetTargetTexture(secondTarget);

    RenderSystem& system = RenderSystem::Of(runtime);
    system.RenderFrame();
    const RenderSystem::FrameStats stats = system.LastFrameStats();
    EXPECT_EQ(stats.cameras, 2);
    // One bake serves both cameras; baking for each camera would give 2.
    EXPECT_EQ(stats.bakedMeshes, 1);
    EXPECT_EQ(stats.drawnRenderers, 4) << "two renderers for each camera";
    for (const auto* texture : {target.get(), secondTarget.get()}) {
        const auto& p = texture->Pixels();
        // Row 52, column 32, where the lifted square is (rows 35 to 62).
        const std::size_t lifted = (52u * 64u + 32u) * 4u;
        // The lifted square leaves the middle free, and the rigid one shows there: at distance 7
        // it still covers about 8 pixels, from 28 to 36. It has no material set and comes out
        // white under the light.
        const std::size_t centre = (32u * 64u + 32u) * 4u;
        EXPECT_EQ((Rgba{p[lifted], p[lifted + 1], p[lifted + 2], p[lifted + 3]}), kRed)
            << "the bake, raised by its blend shape";
        EXPECT_EQ((Rgba{p[centre], p[centre + 1], p[centre + 2], p[centre + 3]}), (Rgba{255, 255, 255, 255}))
            << "the rigid one behind, from its own mesh";
    }
}

}  // namespace
}  // namespace engine
