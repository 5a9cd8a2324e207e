// A single- or multi-line text field. Clicking it (or ActivateInputField) focuses it; while
// focused, typed characters are added (only those its content type accepts, and no more than its
// character limit, counted in UTF-16 units; 0 means no limit), Backspace removes the last one,
// Return submits a single-line field (raising onSubmit, then ending the edit) and adds a line
// break to a multi-line one, and Escape ends the edit. Ending the edit (also by losing the
// selection) raises onEndEdit. The text component shows the text (masked for passwords and
// pins); the placeholder shows while the text is empty.
#pragma once

#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Graphic;
class Text;

enum class InputContentType {
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin
};
enum class InputLineType { SingleLine, MultiLine };

class InputField final : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    static constexpr char kMaskCharacter = '*';

    const std::string& GetText() const { return text_; }
    // Sets the text as given (cut to the character limit); raises onValueChanged when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return characterLimit_; }
    // Never below 0; a new limit cuts the current text.
    void SetCharacterLimit(int limit);
    InputContentType ContentType() const { return contentType_; }
    void SetContentType(InputContentType type) { contentType_ = type; }
    InputLineType LineType() const { return lineType_; }
    void SetLineType(InputLineType type) { lineType_ = type; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return focused_; }
    // Selects and focuses the field.
    void ActivateInputField();
    // Ends the edit (raising onEndEdit) when focused.
    void DeactivateInputField();

    // Whether `character` (one code point, UTF-8) may join `text` under the content type.
    static bool Accepts(InputContentType type, std::string_view text, char32_t character);

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Assign(std::string text, bool notify);
    void Append(std::string_view typed);
    void Backspace();
    void Submit();
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    InputContentType contentType_ = InputContentType::Standard;
    InputLineType lineType_ = InputLineType::SingleLine;
    bool readOnly_ = false;
    bool focused_ = false;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
};

}  // namespace engine
