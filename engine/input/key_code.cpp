/*
 * Maps between key codes and their printable names through one constant table. Code to name is a
 * binary search, so it depends on the table staying sorted by code; name to code is a linear scan
 * that does not care about order. The check for a known code is built on the name lookup, so a key
 * added to the table is picked up by all three functions. Nothing here holds mutable state, and no
 * lookup throws for an unlisted key: each has its own value for "not found".
 */
#include "engine/input/key_code.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {
// One row of the table. The names are string literals, so a view handed out by KeyCodeName stays
// valid for the whole run.
struct NamedKey {
    KeyCode key;
    std::string_view name;
};
// In ascending code order.
constexpr NamedKey kKeys[] = {
    {KeyCode::None, "None"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Clear, "Clear"},
    {KeyCode::Return, "Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Exclaim, "Exclaim"},
    {KeyCode::DoubleQuote, "DoubleQuote"},
    {KeyCode::Hash, "Hash"},
    {KeyCode::Dollar, "Dollar"},
    {KeyCode::Ampersand, "Ampersand"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::LeftParen, "LeftParen"},
    {KeyCode::RightParen, "RightParen"},
    {KeyCode::Asterisk, "Asterisk"},
    {KeyCode::Plus, "Plus"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Digit0, "Digit0"},
    {KeyCode::Digit1, "Digit1"},
    {KeyCode::Digit2, "Digit2"},
    {KeyCode::Digit3, "Digit3"},
    {KeyCode::Digit4, "Digit4"},
    {KeyCode::Digit5, "Digit5"},
    {KeyCode::Digit6, "Digit6"},
    {KeyCode::Digit7, "Digit7"},
    {KeyCode::Digit8, "Digit8"},
    {KeyCode::Digit9, "Digit9"},
    {KeyCode::Colon, "Colon"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Less, "Less"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::Greater, "Greater"},
    {KeyCode::Question, "Question"},
    {KeyCode::At, "At"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::Caret, "Caret"},
    {KeyCode::Underscore, "Underscore"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Keypad0, "Keypad0"},
    {KeyCode::Keypad1, "Keypad1"},
    {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"},
    {KeyCode::Keypad4, "Keypad4"},
    {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"},
    {KeyCode::Keypad7, "Keypad7"},
    {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::KeypadEquals, "KeypadEquals"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::F13, "F13"},
    {KeyCode::F14, "F14"},
    {KeyCode::F15, "F15"},
    {KeyCode::Numlock, "Numlock"},
    {KeyCode::CapsLock, "CapsLock"},
    {KeyCode::ScrollLock, "ScrollLock"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightCommand, "RightCommand"},
    {KeyCode::LeftCommand, "LeftCommand"},
    {KeyCode::LeftSuper, "LeftSuper"},
    {KeyCode::RightSuper, "RightSuper"},
    {KeyCode::AltGr, "AltGr"},
    {KeyCode::Compose, "Compose"},
    {KeyCode::Help, "Help"},
    {KeyCode::Print, "Print"},
    {KeyCode::SysReq, "SysReq"},
    {KeyCode::Break, "Break"},
    {KeyCode::Menu, "Menu"},
    {KeyCode::Power, "Power"},
    {KeyCode::Euro, "Euro"},
    {KeyCode::Undo, "Undo"},
};
}  // namespace

// Gives "None" both for KeyCode::None and for a code the table lacks; a caller that must tell them
// apart uses IsKnownKeyCode.
std::string_view KeyCodeName(KeyCode key) {
    // The search halves the table by comparing codes, so a row put in out of order can make its
    // own key or others impossible to find, with no error raised.
    const auto it = std::lower_bound(std::begin(kKeys), std::end(kKeys), key,
                                     [](const NamedKey& entry, KeyCode k) { return entry.key < k; });
    // lower_bound yields the first row whose code is not below the wanted one, which need not be a
    // match. For code 37, which has no row, it stops at the next higher code, the keys differ and
    // the result is "None". The end test comes first because a code above the last row leaves no
    // row to look at.
    return it != std::end(kKeys) && it->key == key ? it->name : std::string_view("None");
}

// The match is exact and case-sensitive: "Tab" is found, "tab" and an empty text are not. The text
// "None" succeeds with KeyCode::None, which differs from the nullopt of a failed parse.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (const NamedKey& entry : kKeys) {
        if (entry.name == name) return entry.key;
    }
    return std::nullopt;
}

// Takes a raw integer, so a number from outside can be tested before it is used as a key.
bool IsKnownKeyCode(int code) {
    const KeyCode key = static_cast<KeyCode>(code);
    // KeyCodeName answers "None" for unlisted codes too, so the real None has to be accepted
    // first. Code 0 passes on the left side; 37 and -5 both come back as "None" and are refused.
    return key == KeyCode::None || KeyCodeName(key) != "None";
}

}  // namespace engine
