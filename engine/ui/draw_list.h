// What the renderer draws of the interface, as plain data: rectangles, textures, colours and text
// runs, with nothing that points back into the widgets. BuildUiDrawList walks the enabled root
// canvases (overlays by ascending sorting order, then world-space ones) and, in each, the active
// objects depth first (parents before children, siblings in order), giving every enabled graphic
// that shows in the order it is drawn: later items cover earlier ones.
//
// Per item: the four world corners of its rectangle (lower left, upper left, upper right, lower
// right; screen pixels from the bottom left for overlay canvases, scene space for world-space
// ones, drawn through the camera), the colour to draw with: the graphic's colour times its
// tint times the alpha of the canvas groups above it, and that groups' alpha on its own. What to
// draw depends on the graphic:
//   Image: its sprite's part of its texture (a plain rectangle without one), stretched over the
//          corners (kept at the sprite's proportions, centred, with PreserveAspect); a Filled
//          image shows FillAmount of itself along its fill method from its fill origin. Sliced
//          and Tiled images draw as Simple ones (sprites carry no borders).
//   Text:  Runs() (text pieces with their own colours, times the tint, their alpha times the
//          groups' alpha), at FontSize, placed by Alignment inside the rectangle and wrapped at
//          its width.
// Images whose colour alpha is 0 are left out, and so are texts under a transparent tint or group.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

class Runtime;
class Texture2D;

// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A piece of a text in one colour.
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// The line a filled image is cut along.
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct UiImageDraw {
    // Null for a plain rectangle of the item's colour.
    std::shared_ptr<const Texture2D> texture;
    // The sprite's rectangle in the texture, 0..1.
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
    // The sprite's width over its height; 0 without a sprite.
    float spriteAspect = 0.0f;
    bool preserveAspect = false;
    // How much shows (1: all), cut along `fillMethod` from `fillOrigin`.
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
};

struct UiTextDraw {
    // Colours final: the tint and the groups' alpha are in.
    std::vector<TextRun> runs;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The label's rectangle in its own space, and that space to the world.
    Vec2 rectMin{0.0f};
    Vec2 rectSize{0.0f};
    Mat4 toWorld{1.0f};
};

struct UiDrawItem {
    std::variant<UiImageDraw, UiTextDraw> content;
    bool overlay = true;  // on an overlay canvas, else on a world-space one
    int layer = 0;        // of the graphic's object
    std::array<Vec3, 4> corners{};
    Color color;
    float alpha = 1.0f;  // of the canvas groups above it
    // Instance ids of the graphic and of the root canvas it draws on, to tell items apart.
    std::uint64_t graphicId = 0;
    std::uint64_t canvasId = 0;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    // Whether an enabled overlay canvas exists, drawing something or not.
    bool hasOverlayCanvas = false;
};

// Empty for a runtime without an interface (and makes none).
UiDrawList BuildUiDrawList(Runtime& runtime);

}  // namespace engine
