/*
 * Checks how materials copy and default their properties, how textures turn colours into bytes and
 * treat coordinates outside their edges, and which sizes and rectangles textures and sprites
 * refuse. Each test builds its own objects, so the tests share no state and can run in any order.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/view/sprite.h"
#include "engine/view/texture.h"

namespace engine {
namespace {

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(MaterialTest, InstanceCopiesEveryPropertyAndStaysIndependent) {
    auto texture = std::make_shared<Texture2D>(2, 2, "pattern");
    Material source("Body", "Lit");
    source.SetColor("colour", {1, 0, 0, 1});
    source.SetFloat("shine", 0.5f);
    source.SetTexture("pattern", texture);
    source.SetTextureScale("pattern", {2, 3});
    source.EnableKeyword("PATTERNED");

    auto instance = Material::Instantiate(source);
    EXPECT_EQ(instance->Name(), "Body (Instance)");
    EXPECT_EQ(instance->Shader(), "Lit");
    EXPECT_TRUE(Same(instance->GetColor("colour"), {1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(instance->GetFloat("shine"), 0.5f);
    // Compares pointers: the instance must refer to the very same texture, not to an equal copy.
    EXPECT_EQ(instance->GetTexture("pattern"), texture);
    EXPECT_EQ(instance->GetTextureScale("pattern"), Vec2(2, 3));
    EXPECT_TRUE(instance->IsKeywordEnabled("PATTERNED"));

    // Changes the instance in three ways, then reads the source to see that none of them reached
    // it.
    instance->SetColor("colour", {0, 0, 1, 1});
    instance->SetTextureOffset("pattern", {0.5f, 0});
    instance->DisableKeyword("PATTERNED");
    EXPECT_TRUE(Same(source.GetColor("colour"), {1, 0, 0, 1}));
    EXPECT_EQ(source.GetTextureOffset("pattern"), Vec2(0));
    EXPECT_TRUE(source.IsKeywordEnabled("PATTERNED"));
}

TEST(MaterialTest, UnsetPropertiesReadAsDefaults) {
    Material material;
    EXPECT_FALSE(material.HasColor("colour"));
    EXPECT_TRUE(Same(material.GetColor("colour"), {}));
    EXPECT_FLOAT_EQ(material.GetFloat("shine"), 0);
    EXPECT_EQ(material.GetTexture("pattern"), nullptr);
    EXPECT_EQ(material.GetTextureScale("pattern"), Vec2(1, 1));
    EXPECT_FALSE(material.HasTexture("pattern"));
    // Setting the scale alone creates the slot, so HasTexture turns true although the texture
    // itself is still null.
    material.SetTextureScale("pattern", {2, 2});
    EXPECT_TRUE(material.HasTexture("pattern"));
    EXPECT_EQ(material.GetTexture("pattern"), nullptr);
}

TEST(TextureTest, StoresRgbaBytesWithTheProjectRounding) {
    struct Case {
        float value;
        std::uint8_t byte;
    };
    // 0.3 and 0.5 scale to 76.5 and 127.5 and must give 76 and 128, as rounding halves to the even
    // neighbour does; rounding halves up would give 77 for the first. Values outside 0..1 are
    // clamped and NaN counts as 0.
    const Case cases[] = {{0.3f, 76}, {0.5f, 128}, {-1, 0}, {2, 255}, {NAN, 0}, {1, 255}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(Texture2D::ToByte(c.value), c.byte) << c.value;

    Texture2D texture(4, 2);
    EXPECT_EQ(texture.RawData().size(), 4u * 2u * 4u);
    texture.SetPixel(3, 1, {1, 0.5f, 0, 1});
    // Four bytes per pixel, row after row: row 1, column 3 of a texture 4 wide is pixel 7, and its
    // green byte is at 7 * 4 + 1 = 29.
    EXPECT_EQ(texture.RawData()[(1 * 4 + 3) * 4 + 1], 128);
    texture.SetPixel(4, 0, {1, 1, 1, 1});  // outside: ignored
    texture.SetPixel(-1, 0, {1, 1, 1, 1});
    // Also shows that the write at x = 4 did not wrap round to x = 0, although reads do repeat.
    EXPECT_TRUE(Same(texture.GetPixel(0, 0), {}));
    EXPECT_TRUE(Same(texture.GetPixel(-1, -1), texture.GetPixel(3, 1)));  // repeats
    texture.SetWrapMode(TextureWrapMode::Clamp);
    // Clamping moves (9, 9) to the last column and row, (3, 1); repeating would have read column 9
    // mod 4 = 1.
    EXPECT_TRUE(Same(texture.GetPixel(9, 9), texture.GetPixel(3, 1)));
    EXPECT_TRUE(Same(texture.GetPixel(-9, 0), texture.GetPixel(0, 0)));
}

TEST(TextureTest, RefusesSizesOutsideTheLimits) {
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D(4, -1), std::invalid_argument);
    EXPECT_THROW(Texture2D(Texture2D::kMaxSize + 1, 1), std::invalid_argument);
}

TEST(SpriteTest, CoversItsTextureOrARectangleInsideIt) {
    auto texture = std::make_shared<Texture2D>(64, 32, "icon");
    auto whole = Sprite::Create(texture);
    EXPECT_EQ(whole->TextureRect(), (Sprite::Rect{0, 0, 64, 32}));
    EXPECT_EQ(whole->Pivot(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(whole->Texture(), texture);
    // 32 + 32 = 64 ends exactly at the texture's right edge, which is allowed; the next case
    // reaches 40 + 32 = 72 and is refused.
    EXPECT_NO_THROW(Sprite::Create(texture, {32, 0, 32, 32}, {0, 0}));
    EXPECT_THROW(Sprite::Create(texture, {40, 0, 32, 32}, {0, 0}), std::invalid_argument);
    EXPECT_THROW(Sprite::Create(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
