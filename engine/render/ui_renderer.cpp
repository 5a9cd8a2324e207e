/*
 * Draws interface images and texts with OpenGL, either as overlays in target pixels or inside the
 * scene. Each public draw call filters the item list, sets its depth state and then runs Begin,
 * DrawItem for each chosen item, and End. DrawImage and DrawText fill one shared vertex list,
 * which Submit uploads, draws and empties, so items are painted one by one in list order. The font
 * loads at the first text, and its atlas goes to the texture again whenever its version changes.
 * The GL context must be current for construction, drawing and destruction.
 */
#include "engine/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <variant>

#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/text_layout.h"
#include "engine/scene/layers.h"
#include "engine/view/texture.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aCoverage;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
out float vCoverage;
void main() {
    vUv = aUv;
    vColour = aColour;
    vCoverage = aCoverage;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Coverage is 1 for text and 0 for images. The font atlas has only a red channel, so for text it
// scales the alpha and the colour comes from the vertex; an image multiplies all four channels.
// All vertices of a triangle carry the same value, so testing against 0.5 is exact enough.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in float vCoverage;
out vec4 fragColour;
uniform sampler2D uTexture;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColour = vCoverage > 0.5 ? vec4(vColour.rgb, vColour.a * t.r) : vColour * t;
}
)";

// A point of the element from fractions of its rectangle (0, 0 the lower left corner).
Vec3 At(const std::array<Vec3, 4>& corners, float u, float v) {
    // Corner 1 lies up from corner 0 and corner 3 to its right; corner 2 is not read, so the
    // rectangle may be tilted or skewed but is taken as a parallelogram. (1, 0) gives corner 3.
    return corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
}

bool IsOverlay(const UiDrawItem& item) { return item.overlay; }

}  // namespace

UiRenderer::UiRenderer(GlRenderer& renderer) : renderer_(renderer) {
    program_ = BuildGlProgram(kVertex, kFragment, "Interface");
    // Without a program no other GL object is made, and the destructor skips each one that does
    // not exist.
    if (!program_) return;
    viewProjectionLocation_ = glGetUniformLocation(program_, "uViewProjection");
    glUseProgram(program_);
    // Texture unit 0, the one Begin makes active.
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    // The buffer has to be bound before the attribute pointers are set, since each pointer records
    // the buffer bound at that moment. Attributes 0 to 3 match the locations in the vertex shader.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));  // NOLINT
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));  // NOLINT
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));  // NOLINT
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, coverage)));  // NOLINT
    glBindVertexArray(0);

    // One white pixel stands in for an image without a texture: multiplying by 1 leaves the plain
    // item colour, and the shader needs no extra case.
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiRenderer::~UiRenderer() {
    if (program_) glDeleteProgram(program_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

// Setting the same path again changes nothing, so it does not retry a failed load. Another path
// drops the font, which ends the life of any pointer GetFont gave out.
void UiRenderer::SetFontPath(std::filesystem::path path) {
    if (path == fontPath_) return;
    fontPath_ = std::move(path);
    font_.reset();
    fontFailed_ = false;
    // The highest value forces an upload for the next font, whose atlas version might otherwise
    // equal the old one's and leave the old glyphs in the texture.
    fontTextureVersion_ = ~std::uint64_t{0};
}

// Loads at the first call and remembers a failure, so an unreadable font file is not opened again
// for every text drawn.
Font* UiRenderer::GetFont() {
    if (!font_ && !fontFailed_) {
        font_ = Font::Load(fontPath_);
        fontFailed_ = !font_;
    }
    return font_.get();
}

// Call it after the layout: laying out text may add glyphs to the atlas, and only a version seen
// here gets uploaded.
unsigned UiRenderer::FontTexture() {
    if (!fontTexture_) {
        glGenTextures(1, &fontTexture_);
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        // The default minifying filter expects mipmaps. The atlas has none, and without this
        // setting the texture would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    if (font_ && fontTextureVersion_ != font_->AtlasVersion()) {
        fontTextureVersion_ = font_->AtlasVersion();
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        // The atlas has one byte per pixel and no padding between rows; the default alignment of 4
        // would read it askew for widths not divisible by 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                        font_->AtlasPixels().data());
    }
    return fontTexture_;
}

void UiRenderer::Begin(const Mat4& viewProjection) {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionLocation_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glEnable(GL_BLEND);
    // Colour blends as usual, while alpha is added unscaled so that the target gathers the right
    // opacity: 0.5 over an empty target gives 0.5, where the colour factors would give 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Elements can be turned or mirrored and must show from both sides.
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    // The vertex array does not remember this binding, yet the upload in Submit writes to
    // whichever buffer is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void UiRenderer::End() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // DrawWorldSpace turns depth writes off; left that way, a later clear of the depth buffer
    // would have no effect.
    glDepthMask(GL_TRUE);
}

void UiRenderer::DrawOverlays(const std::vector<UiDrawItem>& items, const DrawTarget& target) {
    // Leaves before touching any GL state when there is nothing to draw.
    if (!Ok() || std::none_of(items.begin(), items.end(), IsOverlay)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // Overlay space is the target's pixels from the bottom left.
    Begin(glm::orthoLH_NO(0.0f, static_cast<float>(target.width), 0.0f, static_cast<float>(target.height),
                          -1e6f, 1e6f));
    // With the depth test off, list order alone decides what covers what: later items lie on top.
    for (const UiDrawItem& item : items)
        if (IsOverlay(item)) DrawItem(item);
    End();
}

// Draws into the framebuffer and viewport already set, unlike DrawOverlays, which binds its own
// target.
void UiRenderer::DrawWorldSpace(const std::vector<UiDrawItem>& items, std::uint32_t cullingMask,
                                const Mat4& viewProjection) {
    // Used for both the early exit and the loop, so the two cannot disagree about which items
    // count.
    const auto drawn = [&](const UiDrawItem& item) {
        return !item.overlay && InLayerMask(cullingMask, item.layer);
    };
    if (!Ok() || std::none_of(items.begin(), items.end(), drawn)) return;
    // Behind what the scene drew in front of it, without hiding anything itself.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    Begin(viewProjection);
    for (const UiDrawItem& item : items)
        if (drawn(item)) DrawItem(item);
    End();
}

void UiRenderer::DrawItem(const UiDrawItem& item) {
    if (const auto* image = std::get_if<UiImageDraw>(&item.content)) {
        DrawImage(item, *image);
    } else if (const auto* text = std::get_if<UiTextDraw>(&item.content)) {
        DrawText(item, *text);
    }
}

// Draws the gathered triangles and empties the list for the next item. Replacing the whole buffer
// each time lets the driver hand out fresh storage instead of waiting for earlier draws. An empty
// list, as from a text of spaces, costs no draw call.
void UiRenderer::Submit(unsigned texture) {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

// Works in two steps: first the box the picture covers within the rectangle, then the filled part
// of that box as one quad or as a fan of triangles.
void UiRenderer::DrawImage(const UiDrawItem& item, const UiImageDraw& image) {
    const auto& corners = item.corners;
    const unsigned texture = image.texture ? renderer_.BindTexture(*image.texture) : whiteTexture_;
    const Vec2 uv0 = image.uvMin;
    const Vec2 uv1 = image.uvMax;
    const float spriteAspect = image.spriteAspect;
    // The part of the rectangle the picture covers, in fractions of it.
    Vec2 box0(0.0f), box1(1.0f);
    const float width = glm::length(corners[3] - corners[0]);
    const float height = glm::length(corners[1] - corners[0]);
    // A 200 by 100 rectangle with a sprite aspect of 1 is too wide: f is 0.5 and the picture
    // covers x from 0.25 to 0.75. With an aspect of 4 it is too tall, and y gets that range
    // instead. The tests for above 0 protect the divisions.
    if (image.preserveAspect && spriteAspect > 0.0f && width > 0.0f && height > 0.0f) {
        if (width / height > spriteAspect) {
            const float f = height * spriteAspect / width;
            box0.x = 0.5f - f * 0.5f;
            box1.x = 0.5f + f * 0.5f;
        } else {
            const float f = width / spriteAspect / height;
            box0.y = 0.5f - f * 0.5f;
            box1.y = 0.5f + f * 0.5f;
        }
    }
    // (s, t): fractions of the picture.
    const auto vertex = [&](float s, float t) {
        // The same s and t drive both position and texture coordinates, so a partial fill crops
        // the picture and does not squeeze it.
        const Vec3 p = At(corners, box0.x + (box1.x - box0.x) * s, box0.y + (box1.y - box0.y) * t);
        return Vertex{p, uv0 + (uv1 - uv0) * Vec2(s, t), item.color, 0.0f};
    };
    const auto quad = [&](float s0, float t0, float s1, float t1) {
        const Vertex a = vertex(s0, t0), b = vertex(s0, t1), c = vertex(s1, t1), d = vertex(s1, t0);
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    };

    const float amount = image.fillAmount;
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        quad(0, 0, 1, 1);
    } else if (image.fillMethod == FillMethod::Horizontal) {
        // Origin 1 fills from the far side: an amount of 0.25 covers s from 0.75 to 1. The
        // vertical case does the same from the top.
        if (image.fillOrigin == 1)
            quad(1.0f - amount, 0, 1, 1);
        else
            quad(0, 0, amount, 1);
    } else if (image.fillMethod == FillMethod::Vertical) {
        if (image.fillOrigin == 1)
            quad(0, 1.0f - amount, 1, 1);
        else
            quad(0, 0, 1, amount);
    } else {
        // From the bottom, turning clockwise (or not) by the angle, cut along the rectangle's edges.
        const float turn = image.fillClockwise ? -1.0f : 1.0f;
        // Finds where a ray from the centre meets the edge of the unit square. Angle 0 gives (0.5,
        // 0), the middle of the bottom edge; a clockwise quarter turn gives (0, 0.5), the middle
        // of the left edge.
        const auto edgePoint = [&](float angle) {
            const Vec2 d(turn * std::sin(angle), -std::cos(angle));
            // The larger part of a unit vector is at least about 0.7, so this cannot divide by 0.
            const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
            return Vec2(0.5f) + d * reach;
        };
        constexpr float kPi = std::numbers::pi_v<float>;
        const float end = amount * 2.0f * kPi;
        std::vector<float> angles{0.0f};
        // The square's corners lie at odd multiples of 45 degrees. Each one passed needs its own
        // point, or the triangle spanning it would cut the corner off. An amount of 0.5 gives the
        // angles 0, 45, 135 and 180 degrees, three triangles that cover one half.
        for (int k = 1; k < 8; k += 2) {
            const float corner = static_cast<float>(k) * kPi * 0.25f;
            if (corner < end) angles.push_back(corner);
        }
        angles.push_back(end);
        const Vertex centre = vertex(0.5f, 0.5f);
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            const Vec2 a = edgePoint(angles[i]);
            const Vec2 b = edgePoint(angles[i + 1]);
            vertices_.insert(vertices_.end(), {centre, vertex(a.x, a.y), vertex(b.x, b.y)});
        }
    }
    Submit(texture);
}

void UiRenderer::DrawText(const UiDrawItem& item, const UiTextDraw& text) {
    Font* font = GetFont();
    // Without a font texts are left out, while images still draw.
    if (!font) return;
    const Mat4& toWorld = text.toWorld;
    // Overlay texts are rendered at their size on the screen; world-space ones at their own size.
    const float pixelsPerUnit = IsOverlay(item) ? glm::length(Vec3(toWorld[1])) : 1.0f;
    // The length of the matrix's y axis tells how many pixels one unit takes. Size 20 under a
    // scale of 1.5 is rendered at 30, so its glyphs come out sharp and not stretched.
    const int pixelSize =
        Font::ClampSize(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)));
    // Taken from the final size, since rounding and clamping may have moved it away from the exact
    // product; the layout is scaled up by this and its quads back down by the same factor.
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(text.fontSize);

    const TextLayout layout = LayoutText(*font, text.runs, pixelSize, text.rectSize * scale, text.alignment);
    const auto vertex = [&](float x, float y, float u, float v, const Color& colour) {
        // From layout pixels back to the label's own units, then offset by the rectangle's corner,
        // because the layout puts that corner at 0.
        const Vec2 p = text.rectMin + Vec2(x, y) / scale;
        return Vertex{Vec3(toWorld * Vec4(p, 0.0f, 1.0f)), {u, v}, colour, 1.0f};
    };
    for (const GlyphQuad& q : layout.quads) {
        // Invisible glyphs are dropped only here, so they still keep their room in the line.
        if (q.color.a <= 0.0f) continue;
        const Vertex a = vertex(q.min.x, q.min.y, q.uvMin.x, q.uvMin.y, q.color);
        const Vertex b = vertex(q.min.x, q.max.y, q.uvMin.x, q.uvMax.y, q.color);
        const Vertex c = vertex(q.max.x, q.max.y, q.uvMax.x, q.uvMax.y, q.color);
        const Vertex d = vertex(q.max.x, q.min.y, q.uvMax.x, q.uvMin.y, q.color);
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
    // FontTexture runs after the layout and so uploads the glyphs just fetched. As each text is
    // drawn at once, a later text that clears the atlas cannot spoil this one.
    Submit(FontTexture());
}

}  // namespace engine
