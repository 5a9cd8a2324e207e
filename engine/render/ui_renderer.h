// Draws the interface (engine/ui/draw_list.h) with OpenGL in the current context: overlay
// canvases over a whole target in its pixels, world-space canvases through a camera's view and
// behind what the scene put in front of them. Texts use one font (DejaVu Sans unless told
// otherwise), loaded when first needed; without it texts are left out after one error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Font;
class GlRenderer;
struct DrawTarget;

class UiRenderer {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Needs a current OpenGL 3.3 core context; textures go through `renderer`.
    explicit UiRenderer(GlRenderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Ok() const { return program_ != 0; }

    // The font for texts from now on; it is read when a text next draws.
    void SetFontPath(std::filesystem::path path);
    const std::filesystem::path& FontPath() const { return fontPath_; }

    // The items of overlay canvases, over the whole target.
    void DrawOverlays(const std::vector<UiDrawItem>& items, const DrawTarget& target);
    // The items of world-space canvases on layers in the camera's mask, into the viewport already set.
    void DrawWorldSpace(const std::vector<UiDrawItem>& items, std::uint32_t cullingMask,
                        const Mat4& viewProjection);

private:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Color color;
        float coverage;  // 1: the texture holds glyph coverage, else colours
    };

    void Begin(const Mat4& viewProjection);
    void End();
    void DrawItem(const UiDrawItem& item);
    void DrawImage(const UiDrawItem& item, const UiImageDraw& image);
    void DrawText(const UiDrawItem& item, const UiTextDraw& text);
    void Submit(unsigned texture);
    Font* GetFont();
    unsigned FontTexture();

    GlRenderer& renderer_;
    unsigned program_ = 0;
    int viewProjectionLocation_ = -1;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned fontTexture_ = 0;
    std::uint64_t fontTextureVersion_ = ~std::uint64_t{0};
    std::filesystem::path fontPath_ = kDefaultFontPath;
    std::unique_ptr<Font> font_;
    bool fontFailed_ = false;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
