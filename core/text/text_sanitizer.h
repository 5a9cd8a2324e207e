// The check every user-typed text passes before use (creature names, world names, chat): strip,
// trim, length limit, profanity, telling the player why through the runtime's notifier. The
// filter, the notice texts and the notifier are those of the runtime the text was typed in.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace vexmold {

class TextSanitizer {
public:
    TextSanitizer() = delete;

    // Notice texts, in the game's string table.
    static constexpr const char* kTooLongTitle = "text.too_long.title";
    static constexpr const char* kTooLongMessage = "text.too_long.message";  // {0}: the limit
    static constexpr const char* kProfanityTitle = "text.profanity.title";
    static constexpr const char* kProfanityMessage = "text.profanity.message";  // {0}: the words

    // True with the cleaned text in `result`; false with `result` empty. `maxLength` counts UTF-16
    // code units after stripping and trimming.
    static bool TrySanitize(engine::Runtime& runtime, std::string_view text, int maxLength,
                            bool checkProfanity, std::string& result);

    // White space trimmed from both ends (Unicode white space included).
    static std::string Trim(std::string_view text);
};

}  // namespace vexmold
