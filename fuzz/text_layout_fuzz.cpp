// Lays out arbitrary bytes as a label's text (colour mark-up read first) in a rectangle and at a
// size taken from the input: broken UTF-8, unknown characters, huge sizes and a full glyph atlas
// must neither crash nor place a glyph outside the atlas.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/log/log.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<engine::Font> font = [] {
        engine::Log::SetConsoleEnabled(false);
        auto loaded = engine::Font::Load(engine::UiRenderer::kDefaultFontPath);
        if (!loaded) std::abort();
        return loaded;
    }();
    if (size < 4) return 0;
    const int pixelSize = data[0] * 2 - 10;  // below 1 and above the largest size too
    const engine::Vec2 box(static_cast<float>(data[1]) * 4.0f, static_cast<float>(data[2]) * 2.0f);
    const auto alignment = static_cast<engine::TextAnchor>(data[3] % 9);
    // Long enough to fill lines and the atlas, short enough to stay quick.
    const std::string_view text(reinterpret_cast<const char*>(data + 4),
                                std::min<std::size_t>(size - 4, 4096));
    const auto runs = engine::ParseColorMarkup(text, engine::Color::White());
    const engine::TextLayout layout = engine::LayoutText(*font, runs, pixelSize, box, alignment);
    if (!layout.quads.empty() && layout.lineCount < 1) std::abort();  // an empty text has no lines
    for (const engine::GlyphQuad& q : layout.quads) {
        const auto inAtlas = [](float v) { return v >= 0.0f && v <= 1.0f; };
        if (!inAtlas(q.uvMin.x) || !inAtlas(q.uvMin.y) || !inAtlas(q.uvMax.x) || !inAtlas(q.uvMax.y))
            std::abort();
        if (q.max.x < q.min.x || q.max.y < q.min.y) std::abort();
    }
    return 0;
}
