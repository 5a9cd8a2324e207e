/*
 * Splits a label's string into coloured runs and reports text changes. ParseColorMarkup() scans
 * from one '<' to the next, keeping a stack of colours whose top applies to the text being added,
 * and ColorTag() recognises an opening colour tag. Runs() and DisplayedText() parse again on each
 * call, so nothing cached can go stale when the text, the colour or the rich text flag changes.
 */
#include "engine/ui/text.h"

#include <optional>

namespace engine {

namespace {

constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";
constexpr std::string_view kColorOpen = "<color=#";
constexpr std::string_view kColorClose = "</color>";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the start of `text`: the colour and the tag's length.
std::optional<std::pair<Color, std::size_t>> ColorTag(std::string_view text) {
    if (!text.starts_with(kColorOpen)) return std::nullopt;
    // Finds the end of the tag. For "<color=#FF8000>" the '>' is at index 14, so the hex part is
    // the 6 characters from index 8 and the returned length is 15.
    const std::size_t close = text.find('>', kColorOpen.size());
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view hex = text.substr(kColorOpen.size(), close - kColorOpen.size());
    // The even length also keeps hex[i + 1] in bounds below.
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1 so that the six-digit form is opaque. FF8000 becomes 1, 128 / 255 (about
    // 0.5) and 0.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return std::make_pair(Color(channels[0], channels[1], channels[2], channels[3]), close + 1);
}

}  // namespace

std::vector<TextRun> ParseColorMarkup(std::string_view text, const Color& base) {
    std::vector<TextRun> runs;
    // The base colour sits at the bottom and is never popped, so colors.back() is valid
    // throughout.
    std::vector<Color> colors{base};
    const auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        // Text in the same colour extends the last run. "a<b>c" is appended as "a", "<" and "b>c"
        // yet comes out as a single run.
        if (!runs.empty() && runs.back().color == colors.back()) {
            runs.back().text += piece;
        } else {
            runs.push_back({std::string(piece), colors.back()});
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t tag = text.find('<', i);
        if (tag == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, tag - i));
        const std::string_view rest = text.substr(tag);
        if (rest.starts_with(kNoParseOpen)) {
            const std::size_t end = rest.find(kNoParseClose, kNoParseOpen.size());
            // Without a closing tag, the rest of the text is shown literally and parsing ends.
            if (end == std::string_view::npos) {
                append(rest.substr(kNoParseOpen.size()));
                break;
            }
            append(rest.substr(kNoParseOpen.size(), end - kNoParseOpen.size()));
            // `end` counts from the start of `rest`, so `tag` is added to get back to a position
            // in `text`.
            i = tag + end + kNoParseClose.size();
        } else if (auto open = ColorTag(rest)) {
            colors.push_back(open->first);
            i = tag + open->second;
        } else if (rest.starts_with(kColorClose) && colors.size() > 1) {
            colors.pop_back();
            i = tag + kColorClose.size();
        } else {
            // Only the '<' is consumed here; what follows is scanned again, so a valid tag right
            // after a stray '<' still works. Every branch moves past `tag`, which guarantees that
            // the loop ends.
            append("<");
            i = tag + 1;
        }
    }
    return runs;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    textChanged.Invoke();
}

std::vector<TextRun> Text::Runs() const {
    // Empty text gives no runs at all, matching what the parser returns for it.
    if (!richText_) return text_.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text_, GetColor()}};
    return ParseColorMarkup(text_, GetColor());
}

std::string Text::DisplayedText() const {
    std::string shown;
    for (const TextRun& run : Runs()) shown += run.text;
    return shown;
}

}  // namespace engine
