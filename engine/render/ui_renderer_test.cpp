// Draws small interface trees off screen over a camera's picture and checks the pixels.
#include "engine/render/ui_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_image.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/text_layout.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"
#include "engine/view/render_texture.h"
#include "engine/view/screen.h"
#include "engine/view/sprite.h"

namespace engine {
namespace {

using Rgba = std::array<int, 4>;

// The placements, the expected buffer size and the offsets in At all rest on these two numbers:
// the read-back picture holds 160 * 120 * 4 = 76800 bytes.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Compares red, green and blue only, so the alpha written in an expected colour is not checked.
// The tolerance absorbs rounding in blends: half of 255 is 127.5 and may come back as 127 or 128.
bool Near(const Rgba& a, const Rgba& b, int tolerance = 2) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > tolerance)
            return false;
    return true;
}

// A screen of 160 x 120 that a camera clears to black, and an overlay canvas on it whose
// elements are placed in screen pixels from the bottom left.
class UiRenderTest : public ::testing::Test {
protected:
    // Runs before each test, when runtime and scope already exist. The objects are created without
    // naming a runtime, so they depend on the scope being open.
    void SetUp() override {
        Screen::Of(runtime).SetSize(kWidth, kHeight);
        GameObject* eye = GameObject::Create("camera");
        auto* camera = eye->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 0, 1});
        canvas = CreateOverlayCanvas("canvas");
    }

    // With both anchors and the pivot at the lower left corner, the size delta is the size itself
    // and the anchored position is the offset of the lower left corner from the parent's. Offsets
    // add up through nested parents.
    static RectTransform* Place(RectTransform* rect, float x, float y, float w, float h) {
        rect->SetAnchors(Vec2(0.0f), Vec2(0.0f));
        rect->SetPivot(Vec2(0.0f));
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        return rect;
    }
    // Siblings draw in the order they are added, so an image added later covers earlier ones where
    // they overlap.
    Image* AddImage(const char* name, Transform* parent, float x, float y, float w, float h,
                    const Color& colour) {
        RectTransform* rect = Place(CreateUiObject(name, parent), x, y, w, h);
        auto* image = rect->GetGameObject()->AddComponent<Image>();
        image->SetColor(colour);
        return image;
    }
    Text* AddText(Transform* parent, float x, float y, float w, float h, std::string content) {
        RectTransform* rect = Place(CreateUiObject("text", parent), x, y, w, h);
        auto* text = rect->GetGameObject()->AddComponent<Text>();
        text->SetText(std::move(content));
        text->SetFontSize(24);
        text->SetAlignment(TextAnchor::MiddleCenter);
        return text;
    }

    // Steps the runtime once, renders a frame and reads it back into pixels, replacing the
    // previous picture. At and Lit read that buffer without bounds checks, so a test must call
    // this first, and again after each change it wants to see. ASSERT_EQ needs a function
    // returning void.
    void Draw(const char* png = nullptr) {
        runtime.Step(1);
        RenderSystem& render = RenderSystem::Of(runtime);
        render.RenderFrame();
        pixels = render.ReadScreen();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
        if (png) WritePng(pixels, kWidth, kHeight, std::filesystem::current_path() / png);
    }
    // Row 0 is the bottom row, matching the canvas coordinates, so a test can use the same numbers
    // to place and to probe. At(25, 25) starts at byte (25 * 160 + 25) * 4 = 16100.
    Rgba At(int x, int y) const {
        const std::size_t o = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4u;
        return {pixels[o], pixels[o + 1], pixels[o + 2], pixels[o + 3]};
    }
    // Pixels brighter than black inside (or outside) a rectangle.
    int Lit(int x0, int y0, int x1, int y1, bool inside) const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The upper bounds are excluded: a rectangle placed at x 10 with width 140 is
                // passed as 10 to 150 and covers columns 10 to 149.
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (in != inside) continue;
                const Rgba p = At(x, y);
                // The channels must sum to more than 30, so nearly black pixels do not count as
                // lit.
                count += p[0] + p[1] + p[2] > 30 ? 1 : 0;
            }
        }
        return count;
    }

    // Declared before scope, which refers to it; members are destroyed in reverse, so the scope
    // closes while the runtime still exists.
    Runtime runtime;
    Runtime::Scope scope{runtime};
    Canvas* canvas = nullptr;
    std::vector<std::uint8_t> pixels;
};

// One picture checks several rules at once, so the elements are laid out to leave probe points
// that each belong to a known set of images. The images end at y = 40 and the text starts at y =
// 60, which keeps the two areas apart.
TEST_F(UiRenderTest, ImagesGroupsSiblingsAndTextOverTheScene) {
    Transform* root = canvas->GetTransform();
    AddImage("red", root, 10, 10, 30, 30, {1, 0, 0, 1});
    RectTransform* group = Place(CreateUiObject("group", root), 50, 10, 30, 30);
    group->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // This group lies inside the first one and has its own alpha of 0.5, so what it contains draws
    // at 0.5 * 0.5 = 0.25.
    RectTransform* inner = Place(CreateUiObject("inner", group->GetTransform()), 0, 0, 30, 30);
    inner->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    AddImage("green", group->GetTransform(), 0, 0, 30, 30, {0, 1, 0, 1});
    // Covers x 60 to 70 and y 20 to 30 on the screen, since both parents add their offsets. The
    // probe at (65, 25) hits it, while (55, 15) sees only the larger green image.
    AddImage("quarter", inner->GetTransform(), 10, 10, 10, 10, {0, 1, 0, 1});
    AddImage("blue", root, 90, 10, 40, 30, {0, 0, 1, 1});
    // Blue spans x 90 to 130 and yellow 110 to 150, so x = 100 is blue alone, 120 lies in the
    // overlap and 145 is yellow alone.
    AddImage("yellow", root, 110, 10, 40, 30, {1, 1, 0, 1});
    AddText(root, 10, 60, 140, 40, "<color=#FF0000FF>Vex</color>mold");
    Draw("ui_overlay.png");

    EXPECT_TRUE(Near(At(25, 25), {255, 0, 0, 255})) << "the image's colour where it stands";
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 0, 255})) << "the scene's picture elsewhere";
    EXPECT_TRUE(Near(At(55, 15), {0, 128, 0, 255})) << "half the colour against black";
    // The larger image leaves 127.5 of green; a quarter of 255 over three quarters of that gives
    // 63.75 + 95.6, about 159. Blending in two rounded steps is why the tolerance is 3 here.
    EXPECT_TRUE(Near(At(65, 25), {0, 160, 0, 255}, 3)) << "a quarter over the half: groups multiply down";
    EXPECT_TRUE(Near(At(100, 25), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(120, 25), {255, 255, 0, 255})) << "the later sibling on top";
    EXPECT_TRUE(Near(At(145, 25), {255, 255, 0, 255}));

    EXPECT_GT(Lit(10, 60, 150, 100, true), 100) << "text inside its rectangle";
    // Outside the text's rectangle only the images show.
    EXPECT_EQ(Lit(0, 50, kWidth, kHeight, true) - Lit(10, 60, 150, 100, true), 0);
    // Counts only strongly coloured pixels: white ones fail the green limit of the red test, and
    // dim edge pixels, blended with black, fall in neither count.
    int red = 0, white = 0;
    for (int y = 60; y < 100; ++y) {
        for (int x = 10; x < 150; ++x) {
            const Rgba p = At(x, y);
            red += p[0] > 200 && p[1] < 40 ? 1 : 0;
            white += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 20) << "the coloured run";
    EXPECT_GT(white, 20) << "the rest in the label's colour";
}

// Changes one image through several types and fills, and probes a point that must show and, where
// there is one, a point that must stay black.
TEST_F(UiRenderTest, SpritesStretchAndFillAlongTheirMethod) {
    // Left half red, right half blue; a clamped 2 x 1 texture.
    auto texture = std::make_shared<Texture2D>(2, 1);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    texture->SetPixel(1, 0, {0, 0, 1, 1});
    // Under repeat wrapping a linear filter would mix the opposite colour into the outer edges,
    // where some of the probes lie.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    const auto sprite = Sprite::Create(texture);
    struct Case {
        ImageType type;
        FillMethod method;
        // Its meaning depends on the method: in these cases 0 is the left and 1 the right for
        // Horizontal, 1 is the top for Vertical and 0 the bottom for Radial360.
        int origin;
        float amount;
        // Fractions of the rectangle: a point that shows and one that does not.
        Vec2 shown;
        Vec2 hidden;
    };
    // The Simple case also sets an amount of 0.3 yet expects the point at 0.95 to show, because
    // only the Filled type heeds the amount. Its negative hidden point means there is nothing to
    // check as hidden.
    const Case cases[] = {
        {ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, {0.95f, 0.5f}, {-1, -1}},
        {ImageType::Filled, FillMethod::Horizontal, 0, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
        {ImageType::Filled, FillMethod::Horizontal, 1, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
        {ImageType::Filled, FillMethod::Vertical, 1, 0.5f, {0.3f, 0.8f}, {0.3f, 0.2f}},
        // From the bottom clockwise: a quarter turn covers the lower left.
        {ImageType::Filled, FillMethod::Radial360, 0, 0.25f, {0.2f, 0.3f}, {0.8f, 0.3f}},
    };
    // White leaves the texture's colours as they are. The image is shared by all cases, so each
    // case must set every property it depends on.
    Image* image = AddImage("sprite", canvas->GetTransform(), 20, 20, 100, 80, Color::White());
    image->SetSprite(sprite);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + static_cast<int>(c.type));
        image->SetType(c.type);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        Draw();
        const auto at = [&](const Vec2& f) {
            // Turns fractions into screen pixels: {0.2, 0.5} becomes (20 + 20, 20 + 40) = (40,
            // 60).
            return At(20 + static_cast<int>(f.x * 100), 20 + static_cast<int>(f.y * 80));
        };
        const Rgba shown = at(c.shown);
        EXPECT_TRUE(shown[0] > 200 || shown[2] > 200);
        // Shows that a fill cuts the sprite off instead of squeezing it. Squeezed into a fill of
        // 0.3, the point at 0.2 would sample the texture at about 0.67 and be blue, not red.
        EXPECT_EQ(shown[0] > 200, c.shown.x < 0.5f) << "the texture's own half shows there";
        if (c.hidden.x >= 0) {
            EXPECT_TRUE(Near(at(c.hidden), {0, 0, 0, 255}));
        }
    }
}

TEST_F(UiRenderTest, MissingFontLeavesTextsOutWithOneError) {
    RenderSystem::Of(runtime).SetFontPath("/nonexistent/font.ttf");
    AddText(canvas->GetTransform(), 10, 60, 140, 40, "Hello");
    AddImage("red", canvas->GetTransform(), 10, 10, 30, 30, {1, 0, 0, 1});
    LogCapture log;
    // Two frames are needed: the second would log another error if the failed load were tried
    // again.
    Draw();
    Draw();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/font.ttf"), 1);
    EXPECT_EQ(Lit(10, 60, 150, 100, true), 0);
    EXPECT_TRUE(Near(At(25, 25), {255, 0, 0, 255})) << "the rest still draws";
}

TEST_F(UiRenderTest, WorldSpaceCanvasesDrawThroughTheCameraBehindNearerSurfaces) {
    // The fixture's overlay canvas goes away so that only the camera's picture is probed.
    DestroyImmediate(canvas->GetGameObject());
    Camera* camera = Camera::AllCameras(runtime).front();
    camera->GetTransform()->SetPosition({0, 0, -2});
    // A 1 x 1 canvas at the origin facing the camera, a red image over it, and a green square
    // before its right half.
    GameObject* board = GameObject::Create("board");
    auto* world = board->AddComponent<Canvas>();
    world->SetRenderMode(CanvasRenderMode::WorldSpace);
    // The RectTransform came with the Canvas component; none was added by hand.
    board->GetComponent<RectTransform>()->SetSizeDelta({1, 1});
    board->GetTransform()->SetPositionAndRotation(Vec3(0.0f), QuatIdentity());
    board->GetTransform()->SetLocalScale(Vec3(1.0f));
    GameObject* red = CreateStretchedUiObject("red", board->GetTransform())->GetGameObject();
    red->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    auto mesh = std::make_shared<Mesh>("square");
    mesh->SetVertices({{0, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0.5f, 0}});
    // Seen from the camera at negative Z, both triangles run clockwise.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    GameObject* square = GameObject::Create("square");
    // At 1.5 units from the camera the square is nearer than the canvas at 2, and it covers x 0 to
    // 0.5, the canvas's right half.
    square->GetTransform()->SetPosition({0, 0, -0.5f});
    square->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<Material>("green");
    // Emission over a black colour and black ambient light gives pure green, whatever lighting
    // would add.
    material->SetColor("emission", {0, 1, 0, 1});
    material->SetColor("colour", {0, 0, 0, 1});
    square->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    RenderSettings::Of(runtime).ambientMode = AmbientMode::Flat;
    RenderSettings::Of(runtime).ambientLight = Color::Black();
    Draw("ui_world.png");
    // Left-handed: the camera looks along +Z, so +X is to the right on the screen.
    EXPECT_TRUE(Near(At(kWidth / 2 - 8, kHeight / 2), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(kWidth / 2 + 8, kHeight / 2), {0, 255, 0, 255})) << "the nearer square hides it";
    EXPECT_TRUE(Near(At(4, 4), {0, 0, 0, 255}));

    // Clears just the bit of the image's layer and leaves the others set. The probe below is the
    // point that was red before, so black there means the image was skipped.
    camera->SetCullingMask(~(1u << red->Layer()));
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2 - 8, kHeight / 2), {0, 0, 0, 255})) << "not on a layer the camera draws";
}

// Needs neither a runtime nor a picture: it checks the line counts and quad positions that
// LayoutText returns for a font loaded from disk.
TEST(TextLayout, LinesBreakAtSpacesAndSitByTheAlignment) {
    auto font = Font::Load(UiRenderer::kDefaultFontPath);
    if (!font) GTEST_SKIP() << "no DejaVu Sans installed";
    const std::vector<TextRun> runs{{"one two three", Color::White()}};
    const auto bounds = [](const TextLayout& layout) {
        // Starts with the corners inverted, so the first quad replaces both; without quads lo
        // would stay above hi.
        Vec2 lo(1e9f), hi(-1e9f);
        for (const GlyphQuad& q : layout.quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return std::pair{lo, hi};
    };
    const Vec2 box(200, 100);
    const TextLayout wide = LayoutText(*font, runs, 20, box, TextAnchor::UpperLeft);
    EXPECT_EQ(wide.lineCount, 1);
    // The three words have 3 + 3 + 5 = 11 letters.
    EXPECT_EQ(wide.quads.size(), 11u) << "spaces draw nothing";
    const TextLayout narrow = LayoutText(*font, runs, 20, Vec2(60, 100), TextAnchor::UpperLeft);
    EXPECT_EQ(narrow.lineCount, 3);
    // The empty line between the two newlines counts too: a, b, nothing, c.
    EXPECT_EQ(LayoutText(*font, {{"a\nb\n\nc", Color::White()}}, 20, box, TextAnchor::UpperLeft).lineCount,
              4);
    EXPECT_EQ(LayoutText(*font, {{"unbreakable", Color::White()}}, 20, Vec2(10, 100), TextAnchor::UpperLeft)
                  .lineCount,
              1)
        << "a word longer than the width keeps its line";

    struct Case {
        TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},
                          {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2},
                          {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const auto [lo, hi] = bounds(LayoutText(*font, runs, 20, box, c.anchor));
        // The gaps between the glyphs and the edges of the box, with y growing upwards. None may
        // be negative, so the text must lie wholly inside.
        const float left = lo.x, right = box.x - hi.x, bottom = lo.y, top = box.y - hi.y;
        EXPECT_GE(left, 0.0f);
        EXPECT_GE(right, 0.0f);
        EXPECT_GE(bottom, 0.0f);
        EXPECT_GE(top, 0.0f);
        if (c.column == 0) {
            EXPECT_LT(left, 4.0f);
        }
        if (c.column == 1) {
            EXPECT_NEAR(left, right, 4.0f);
        }
        if (c.column == 2) {
            EXPECT_LT(right, 4.0f);
        }
        if (c.row == 0) {
            EXPECT_LT(top, 8.0f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(top, bottom, 8.0f);
        }
        if (c.row == 2) {
            // The text has no letters reaching below the baseline, so room kept for them shows up
            // as a gap here.
            EXPECT_LT(bottom, 8.0f);
        }
    }
}

TEST(Font, GlyphsAreCachedAndAFullAtlasStartsOver) {
    auto font = Font::Load(UiRenderer::kDefaultFontPath);
    if (!font) GTEST_SKIP() << "no DejaVu Sans installed";
    const FontGlyph* a = font->Glyph(U'A', 40);
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->width, 10);
    // Read after the first Glyph call, so that rendering the A does not count as a change.
    const std::uint64_t version = font->AtlasVersion();
    EXPECT_EQ(font->Glyph(U'A', 40), a);
    EXPECT_EQ(font->AtlasVersion(), version) << "a cached glyph renders nothing again";
    EXPECT_NE(font->Glyph(U'\U0010FFFD', 40), nullptr) << "a character the face lacks shows its box";
    // Large glyphs fill the atlas: it starts over instead of refusing them.
    for (char32_t c = U'A'; c <= U'Z'; ++c) ASSERT_NE(font->Glyph(c, Font::kMaxPixelSize), nullptr);
    // A count above 0 shows that the atlas really did start over during the loop.
    EXPECT_GT(font->Generation(), 0u);
    EXPECT_EQ(Font::ClampSize(100000), Font::kMaxPixelSize);
    EXPECT_EQ(Font::ClampSize(-3), 1);
    // A failed load gives null, which the skip checks in these tests rely on.
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
}

}  // namespace
}  // namespace engine
