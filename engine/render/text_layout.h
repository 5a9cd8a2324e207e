// Places the glyphs of a label's text runs inside its rectangle: lines break at line feeds and,
// when wrapping, at the last space before the rectangle's width (a longer word keeps its line);
// the block of lines sits by the label's alignment. Works in pixels of the font size, with the
// rectangle's lower left corner at the origin and y up.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Font;

struct GlyphQuad {
    Vec2 min;  // lower left corner
    Vec2 max;
    Vec2 uvMin;  // in the atlas, 0..1, v from the atlas' top row
    Vec2 uvMax;
    Color color;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
};

TextLayout LayoutText(Font& font, const std::vector<TextRun>& runs, int pixelSize, const Vec2& size,
                      TextAnchor alignment, bool wrap = true);

}  // namespace engine
