/*
 * Turns selection, clicks and per-frame key input into edits of one UTF-8 string, and mirrors that
 * string into a label and a placeholder. Edits build a changed copy and hand it to Assign, which
 * cleans it, stores it, refreshes the label and then notifies. The focus flag gates typing:
 * selection or activation sets it, and DeactivateInputField clears it. Content type rules apply to
 * typed characters only, so text set from code is not filtered by them.
 */
#include "engine/ui/input_field.h"

#include <utf8.h>

#include "engine/input/input.h"
#include "engine/text/utf.h"
#include "engine/ui/event_data.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
int Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

// The longest start of `text` of at most `limit` UTF-16 units, cut between code points.
std::string CutToUnits(const std::string& text, int limit) {
    // Zero means unlimited here, so without this return the loop would cut everything away.
    if (limit <= 0) return text;
    int units = 0;
    auto it = text.begin();
    while (it != text.end()) {
        auto next = it;
        const char32_t c = utf8::unchecked::next(next);
        // A character outside the 16-bit range costs two units and is kept or dropped whole: with
        // a limit of 3, "ab" plus an emoji would need 4, so "ab" remains.
        if (units + Units(c) > limit) break;
        units += Units(c);
        it = next;
    }
    return std::string(text.begin(), it);
}

}  // namespace

// Judges `c` as the next character after `text`, so a minus sign passes only while `text` is
// empty, and a second decimal point is refused.
bool InputField::Accepts(InputContentType type, std::string_view text, char32_t c) {
    switch (type) {
        case InputContentType::Standard:
        case InputContentType::Password:
            return c >= 0x20 && c != 0x7F;
        case InputContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && text.empty());
        case InputContentType::Pin:
            return IsDigit(c);
        case InputContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && text.empty()) ||
                   (c == '.' && text.find('.') == std::string_view::npos);
        case InputContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c);
        case InputContentType::Name:
            if (IsAsciiLetter(c) || c >= 0xC0) return true;
            // Comparing the last byte is enough, because bytes of multi-byte UTF-8 characters are
            // 0x80 or above and cannot equal a space or an apostrophe.
            return (c == ' ' || c == '\'') && !text.empty() && text.back() != ' ' && text.back() != '\'';
        case InputContentType::EmailAddress: {
            if (IsAsciiLetter(c) || IsDigit(c)) return true;
            if (c == '@') return text.find('@') == std::string_view::npos;
            constexpr std::string_view allowed = "!#$%&'*+-/=?^_`{|}~.";
            // The range check must come before the cast, which could otherwise fold U+0123 to 0x23
            // and accept it as '#'.
            return c < 0x80 && allowed.find(static_cast<char>(c)) != std::string_view::npos;
        }
    }
    return false;
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetText(std::string text) { Assign(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }

void InputField::Assign(std::string text, bool notify) {
    text = CutToUnits(ValidUtf8(text), characterLimit_);
    if (lineType_ == InputLineType::SingleLine)
        std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    // Unchanged text stops here, so neither the label nor the listeners hear of it.
    if (text == text_) return;
    text_ = std::move(text);
    // The label is refreshed before the event, so listeners find text and display in step.
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Assign(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent_.Get()) {
        if (contentType_ == InputContentType::Password || contentType_ == InputContentType::Pin) {
            label->SetText(std::string(Utf16Length(text_), kMaskCharacter));
        } else {
            label->SetText(text_);
        }
    }
    if (Graphic* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem* system = EventSystem::Current(GetRuntime());
        system && system->CurrentSelectedGameObject() != GetGameObject() && !system->AlreadySelecting()) {
        system->SetSelectedGameObject(GetGameObject());  // focuses through OnSelect
    }
    // Also covers a field that is already selected, a runtime with no event system and a selection
    // already under way, where SetSelectedGameObject is not called.
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls back into this method does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::Append(std::string_view typed) {
    // Working on a copy lets a whole batch of typed characters raise onValueChanged at most once.
    std::string text = text_;
    int units = static_cast<int>(Utf16Length(text));
    const std::string valid = ValidUtf8(typed);
    for (auto it = valid.begin(); it != valid.end();) {
        const auto start = it;
        const char32_t c = utf8::unchecked::next(it);
        if (c == '\n' || c == '\r') continue;  // Return is handled as a key
        // Each character is judged against the text built so far, so typing "1.2.3" into an empty
        // decimal field gives "1.23".
        if (!Accepts(contentType_, text, c)) continue;
        if (characterLimit_ > 0 && units + Units(c) > characterLimit_) break;
        units += Units(c);
        text.append(start, it);
    }
    Assign(std::move(text), true);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    std::string text = text_;
    auto end = text.end();
    // Steps back over a whole code point, so a two-byte letter goes in one press.
    utf8::unchecked::prior(end);
    text.erase(end, text.end());
    Assign(std::move(text), true);
}

void InputField::Submit() {
    // A listener may destroy the field, so the reference is tested before any member is used
    // again.
    Ref<InputField> self(this);
    onSubmit.Invoke(text_);
    if (self) DeactivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData&) {
    if (!focused_ || readOnly_ || !IsInteractable()) return;
    const Input& input = Input::Of(GetRuntime());
    // Typed text goes in before the keys are handled, so Return in the same frame submits it too.
    if (!input.InputString().empty()) Append(input.InputString());
    if (input.GetKeyDown(KeyCode::Backspace)) Backspace();
    const bool enter = input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter);
    if (enter) {
        if (lineType_ == InputLineType::SingleLine) {
            Submit();
            // Nothing may touch the field after Submit, as it may be gone.
            return;
        }
        // Bypasses Append, which drops line breaks; Assign still applies the limit.
        Assign(text_ + "\n", true);
    }
    if (input.GetKeyDown(KeyCode::Escape)) DeactivateInputField();
}

}  // namespace engine
