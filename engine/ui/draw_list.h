// What the renderer draws of the interface, as data. BuildUiDrawList walks the enabled root
// canvases (overlays by ascending sorting order, then world-space ones) and, in each, the active
// objects depth first (parents before children, siblings in order), giving every enabled graphic
// in the order it is drawn: later items cover earlier ones.
//
// Per item: the four world corners of its rectangle (lower left, upper left, upper right, lower
// right; screen pixels from the bottom left for overlay canvases, scene space for world-space
// ones, drawn through the camera), the colour to draw with: the graphic's colour times its
// tint times the alpha of the canvas groups above it, and that groups' alpha on its own. What to
// draw depends on the graphic:
//   Image: its sprite (a plain rectangle without one), stretched over the corners (kept at the
//          sprite's proportions, centred, with PreserveAspect); a Filled image shows FillAmount
//          of itself along its fill method from its fill origin. Sliced and Tiled images draw as
//          Simple ones (sprites carry no borders).
//   Text:  Runs() (text pieces with their own colours, times the tint, their alpha times the
//          groups' alpha), at FontSize, placed by Alignment inside the rectangle and wrapped at
//          its width.
// A graphic whose colour alpha is 0 may be skipped (a text only when no run shows).
#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

class Canvas;
class Graphic;
class Runtime;

struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas it draws on
    std::array<Vec3, 4> corners{};
    Color color;
    float alpha = 1.0f;  // of the canvas groups above it
};

std::vector<UiDrawItem> BuildUiDrawList(Runtime& runtime);

}  // namespace engine
