/*
 * Turns coloured text runs into positioned glyph quads. The runs are decoded into one list of
 * characters, each gets its glyph from the font, the list is broken into lines by glyph advances,
 * and the lines are then placed by alignment. Glyphs must be fetched before breaking, because a
 * character without one has no width. The fetch can clear the font's atlas, so glyph pointers
 * count as valid only for the atlas generation they came from.
 */
#include "engine/render/text_layout.h"

#include <utf8.h>

#include <cmath>

#include "engine/render/font.h"

namespace engine {

namespace {

// The glyph is null after decoding and is filled in by LayoutText. It stays null for line feeds
// and for glyphs lost to an atlas clearing; such a character takes no room and draws nothing.
struct Character {
    char32_t codePoint;
    Color color;
    const FontGlyph* glyph;
};

// A half-open range of character indices. The width leaves out trailing spaces, so they do not
// shift centred or right-aligned lines.
struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
};

// Joins all runs into one list, so a line may break inside a run or run on across several.
std::vector<Character> Decode(const std::vector<TextRun>& runs) {
    std::vector<Character> characters;
    for (const TextRun& run : runs) {
        auto it = run.text.begin();
        const auto end = run.text.end();
        while (it != end) {
            char32_t c = 0;
            try {
                c = utf8::next(it, end);
            } catch (const utf8::exception&) {
                c = 0xFFFD;  // a broken sequence shows as one replacement character
                // Moves on by a single byte so that the loop makes progress and picks up again at
                // the next readable character.
                ++it;
            }
            // Dropping carriage returns makes a CR LF pair count as one line break.
            if (c == '\r') continue;
            characters.push_back({c, run.color, nullptr});
        }
    }
    return characters;
}

float Advance(const Character& c) { return c.codePoint == '\n' || !c.glyph ? 0.0f : c.glyph->advance; }

// The width of [begin, end) without its trailing spaces.
float Width(const std::vector<Character>& chars, std::size_t begin, std::size_t end) {
    while (end > begin && chars[end - 1].codePoint == ' ') --end;
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) width += Advance(chars[i]);
    return width;
}

// Breaks greedily. With advances of 10 and a width of 45, "ab cd ef" reaches 50 at the d, so the
// line ends at the space before c and "cd" starts the next; the same happens at the f, giving
// three lines.
std::vector<Line> BreakLines(const std::vector<Character>& chars, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    std::size_t lineStart = 0;
    std::size_t lastSpace = 0;
    bool hasSpace = false;
    float x = 0.0f;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codePoint;
        if (c == '\n') {
            lines.push_back({lineStart, i, Width(chars, lineStart, i)});
            lineStart = i + 1;
            x = 0.0f;
            hasSpace = false;
            continue;
        }
        const float advance = Advance(chars[i]);
        // Spaces themselves may hang over the edge, and a word with no space before it on its line
        // runs on past the width.
        if (wrap && c != ' ' && hasSpace && x + advance > maxWidth) {
            lines.push_back({lineStart, lastSpace, Width(chars, lineStart, lastSpace)});
            lineStart = lastSpace + 1;
            x = 0.0f;
            // The characters after the space move to the new line, so their width is counted again
            // from its start.
            for (std::size_t j = lineStart; j < i; ++j) x += Advance(chars[j]);
            hasSpace = false;
        }
        if (c == ' ') {
            lastSpace = i;
            hasSpace = true;
        }
        x += advance;
    }
    // Closes the last line even when it is empty, so there is at least one line and a final line
    // feed adds an empty one.
    lines.push_back({lineStart, chars.size(), Width(chars, lineStart, chars.size())});
    return lines;
}

}  // namespace

TextLayout LayoutText(Font& font, const std::vector<TextRun>& runs, int pixelSize, const Vec2& size,
                      TextAnchor alignment, bool wrap) {
    TextLayout layout;
    std::vector<Character> chars = Decode(runs);
    if (chars.empty()) return layout;
    pixelSize = Font::ClampSize(pixelSize);
    // A full atlas is cleared while fetching, which loses the glyphs fetched before: fetch again.
    std::vector<std::uint64_t> fetchedIn(chars.size());
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generation = font.Generation();
        for (std::size_t i = 0; i < chars.size(); ++i) {
            Character& c = chars[i];
            c.glyph = c.codePoint == '\n' ? nullptr : font.Glyph(c.codePoint, pixelSize);
            // Read after the fetch, since the fetch itself may clear the atlas and its glyph then
            // belongs to the new generation.
            fetchedIn[i] = font.Generation();
        }
        if (font.Generation() == generation) break;
    }
    // A text too large for the atlas: only the glyphs fetched since the last clearing are valid.
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (fetchedIn[i] != font.Generation()) chars[i].glyph = nullptr;

    const FontMetrics metrics = font.Metrics(pixelSize);
    const std::vector<Line> lines = BreakLines(chars, size.x, wrap);
    layout.lineCount = static_cast<int>(lines.size());
    // From the top of the first line to the bottom of the last. Ascender 12, descender 4 and line
    // height 20 give 16 + 40 = 56 for three lines.
    const float block =
        metrics.ascender + metrics.descender + static_cast<float>(lines.size() - 1) * metrics.lineHeight;
    // The anchors are numbered row by row: 5 is column 2 and row 1, right and middle.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float top = size.y;
    // Leaves equal space on both sides: a block of 56 in a height of 100 starts at 78, with 22
    // above and 22 below.
    if (row == 1) top = (size.y + block) * 0.5f;
    if (row == 2) top = block;
    float baseline = std::round(top - metrics.ascender);
    constexpr float kAtlas = static_cast<float>(Font::kAtlasSize);
    for (const Line& line : lines) {
        float pen = 0.0f;
        if (column == 1) pen = (size.x - line.width) * 0.5f;
        if (column == 2) pen = size.x - line.width;
        pen = std::round(pen);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Character& c = chars[i];
            if (!c.glyph) continue;
            const FontGlyph& g = *c.glyph;
            // A glyph without a picture, such as a space, only moves the pen.
            if (g.width > 0 && g.height > 0) {
                GlyphQuad quad;
                quad.min = {pen + static_cast<float>(g.bearingX),
                            baseline + static_cast<float>(g.bearingY - g.height)};
                quad.max = quad.min + Vec2(static_cast<float>(g.width), static_cast<float>(g.height));
                // Atlas rows count downwards while y points up, so the quad's lower edge takes the
                // larger v.
                quad.uvMin = {static_cast<float>(g.atlasX) / kAtlas,
                              static_cast<float>(g.atlasY + g.height) / kAtlas};
                quad.uvMax = {static_cast<float>(g.atlasX + g.width) / kAtlas,
                              static_cast<float>(g.atlasY) / kAtlas};
                quad.color = c.color;
                layout.quads.push_back(quad);
            }
            pen += g.advance;
        }
        baseline -= std::round(metrics.lineHeight);
    }
    return layout;
}

}  // namespace engine
