/*
 * Opens a typeface with FreeType and packs the glyphs asked for into one atlas of fixed size,
 * cached by size and code point. Glyph tries the cache, selects the size, renders, finds a place
 * and copies the pixels. The face has one current size and one glyph slot, so calls on the same
 * font must not overlap.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/log.h"

namespace engine {

namespace {
// Empty pixels kept around every glyph, so that filtering never picks up a neighbour.
constexpr int kPadding = 1;

// FreeType gives these measures in 1/64 pixel: 672 is 10.5 pixels.
float FromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }
}  // namespace

struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first, because closing the library also frees the faces still open in it.
    // Either may be null when Load stops early.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path) {
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        Log::Error("The font library cannot start; texts are not drawn");
        return nullptr;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Error("No font at '{}'; texts are not drawn", path.string());
        return nullptr;
    }
    // Fonts with fixed bitmaps only are refused too, as they cannot be scaled to the size asked
    // for.
    if (FT_New_Face(face->library, path.string().c_str(), 0, &face->face) != 0 || !face->face ||
        !FT_IS_SCALABLE(face->face)) {
        Log::Error("'{}' is not a font that can be read; texts are not drawn", path.string());
        return nullptr;
    }
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    return std::unique_ptr<Font>(new Font(std::move(face)));
}

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {
    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
}

Font::~Font() = default;

int Font::ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, kMaxPixelSize); }

bool Font::SelectSize(int pixelSize) {
    // The size starts at 0, which ClampSize never returns, so the first call does set it. It is
    // stored only on success, so a failed size is tried again.
    if (selectedSize_ == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    selectedSize_ = pixelSize;
    return true;
}

FontMetrics Font::Metrics(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    if (!SelectSize(pixelSize)) return {};
    const FT_Size_Metrics& m = face_->face->size->metrics;
    return {FromFixed(m.ascender), std::abs(FromFixed(m.descender)), FromFixed(m.height)};
}

void Font::ClearAtlas() {
    glyphs_.clear();
    std::fill(atlas_.begin(), atlas_.end(), std::uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++version_;
    ++generation_;
}

// Padding goes to the right and below, which is enough to part neighbours. A glyph 20 wide at
// shelf x 1010 needs 21, and 1031 is past 1024, so a new row starts. On failure x and y are
// untouched.
bool Font::Place(int width, int height, int& x, int& y) {
    const int w = width + kPadding;
    const int h = height + kPadding;
    if (w > kAtlasSize || h > kAtlasSize) return false;
    if (shelfX_ + w > kAtlasSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const FontGlyph* Font::Glyph(char32_t codePoint, int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    // The size fills the upper 32 bits, so the same character at 16 and 17 pixels has two entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!SelectSize(pixelSize)) return nullptr;
    FT_Face face = face_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return nullptr;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    FontGlyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    glyph.advance = FromFixed(slot->advance.x);
    // A space has an advance but no bitmap: it is cached without taking room or changing the
    // version.
    if (glyph.width > 0 && glyph.height > 0) {
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < glyph.width) return nullptr;
        if (!Place(glyph.width, glyph.height, glyph.atlasX, glyph.atlasY)) {
            // The rendered bitmap lives in the face's slot and the new glyph in a local, so
            // clearing loses neither.
            ClearAtlas();
            if (!Place(glyph.width, glyph.height, glyph.atlasX, glyph.atlasY)) return nullptr;
        }
        for (int row = 0; row < glyph.height; ++row) {
            // Rows lie pitch bytes apart, which can be more than the width, so each is copied on
            // its own.
            const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            std::uint8_t* dest = &atlas_[static_cast<std::size_t>(glyph.atlasY + row) * kAtlasSize +
                                         static_cast<std::size_t>(glyph.atlasX)];
            std::memcpy(dest, source, static_cast<std::size_t>(glyph.width));
        }
        ++version_;
    }
    // Map elements keep their address when the table grows, so the pointer holds until ClearAtlas,
    // which a later Glyph call may trigger.
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
