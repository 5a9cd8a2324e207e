/*
 * Turns a typed text into a cleaned one or refuses it, stopping at the first check that fails.
 * Stripping comes before trimming so that spaces inside tags are reached: "<b> Rex </b>" becomes "
 * Rex ", then "Rex". The length check and the profanity filter both see the cleaned text.
 */
#include "core/text/text_sanitizer.h"

#include "core/notice/notifier.h"
#include "core/text/text_utility.h"
#include "engine/runtime/runtime.h"
#include "engine/text/pattern.h"
#include "engine/text/profanity_filter.h"
#include "engine/text/utf.h"

namespace vexmold {

std::string TextSanitizer::Trim(std::string_view text) {
    static const engine::Pattern edges("^[\\s\\p{Z}]+|[\\s\\p{Z}]+$");
    return edges.ReplaceAll(text, "");
}

bool TextSanitizer::TrySanitize(engine::Runtime& runtime, std::string_view text, int maxLength,
                                bool checkProfanity, std::string& result) {
    result.clear();
    std::string cleaned = Trim(TextUtility::StripIgnored(text));
    // Nothing is left to use, and the refusal is silent: no notice is sent.
    if (cleaned.empty()) return false;
    // The negative limit is tested first, since -1 cast to std::size_t would become the largest
    // value and let every length pass.
    if (maxLength < 0 || engine::Utf16Length(cleaned) > static_cast<std::size_t>(maxLength)) {
        INotifier::Notify(&runtime, TextUtility::Localize(runtime, kTooLongTitle),
                          TextUtility::Localize(runtime, kTooLongMessage, {maxLength}));
        return false;
    }
    if (checkProfanity) {
        const std::vector<std::string> words =
            engine::IProfanityFilter::Of(runtime).ListAll(cleaned, engine::ProfanitySources::All);
        if (!words.empty()) {
            INotifier::Notify(
                &runtime, TextUtility::Localize(runtime, kProfanityTitle),
                TextUtility::Localize(runtime, kProfanityMessage, {TextUtility::JoinList(words)}));
            return false;
        }
    }
    result = std::move(cleaned);
    return true;
}

}  // namespace vexmold
