// A text label. With rich text on, colour mark-up — "<color=#RRGGBB>" or "<color=#RRGGBBAA>"
// up to "</color>", nestable — colours parts of the text, and "<noparse>...</noparse>" shows
// its content as written; anything else is shown as written. Runs() gives the text as the
// renderer draws it: pieces with their colours (the label's colour where no mark-up applies).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    bool RichText() const { return richText_; }
    void SetRichText(bool rich) { richText_ = rich; }

    // The text split by its colour mark-up (one run with the whole text when rich text is off).
    std::vector<TextRun> Runs() const;
    // What is shown, without mark-up.
    std::string DisplayedText() const;

    // Raised after the text changes.
    Event<> textChanged;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
};

// The runs of `text` with `base` as the colour outside any mark-up.
std::vector<TextRun> ParseColorMarkup(std::string_view text, const Color& base);

}  // namespace engine
