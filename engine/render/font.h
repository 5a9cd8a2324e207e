// A typeface read with FreeType, its glyphs rendered on demand into one coverage atlas (8 bits a
// pixel, rows from the top) that the renderer uploads as a texture whenever it changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// One rendered glyph, in pixels of its size: the pen moves by `advance`; the bitmap's top left
// corner sits `bearingX` right of the pen and `bearingY` above the baseline.
struct FontGlyph {
    int atlasX = 0;
    int atlasY = 0;
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    float advance = 0.0f;
};

// Vertical measures of a size, in pixels: ascender above the baseline, descender below it (as a
// positive distance), and the distance between baselines.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;
    float lineHeight = 0.0f;
};

class Font {
public:
    static constexpr int kAtlasSize = 1024;
    // Sizes are kept within 1..kMaxPixelSize, so that sizes taken from data stay bounded.
    static constexpr int kMaxPixelSize = 256;

    // Null, with one error logged, when the file is missing or is not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static int ClampSize(int pixelSize);
    FontMetrics Metrics(int pixelSize);
    // The glyph of a code point (the face's missing-glyph box when it has none), rendered into
    // the atlas when first asked for. Null when it does not fit into the atlas even after
    // ClearAtlas; a full atlas is cleared first, which bumps Generation().
    const FontGlyph* Glyph(char32_t codePoint, int pixelSize);
    // Forgets every rendered glyph; glyphs fetched before are no longer valid.
    void ClearAtlas();

    const std::vector<std::uint8_t>& AtlasPixels() const { return atlas_; }
    // Changes whenever the atlas pixels change.
    std::uint64_t AtlasVersion() const { return version_; }
    // Changes whenever the atlas is cleared.
    std::uint64_t Generation() const { return generation_; }

private:
    struct Face;
    explicit Font(std::unique_ptr<Face> face);
    bool SelectSize(int pixelSize);
    bool Place(int width, int height, int& x, int& y);

    std::unique_ptr<Face> face_;
    int selectedSize_ = 0;
    std::unordered_map<std::uint64_t, FontGlyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    // Shelf packing: glyphs fill rows left to right; a new row starts under the tallest so far.
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
