// Small text operations shared by every subsystem: the strips and wraps applied to user-typed
// texts, colour mark-up, list joining, number texts, the localised lookup and version parsing.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/version.h"
#include "engine/math/color.h"
#include "engine/text/composite_format.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class TextUtility {
public:
    TextUtility() = delete;

    // The game's single string table.
    static constexpr const char* kStringTable = "game";
    // What JoinList gives for no items, and its separators.
    static constexpr const char* kEmptyList = "nothing";
    static constexpr const char* kListSeparator = ", ";
    static constexpr const char* kFinalListSeparator = " and ";
    // Removed from a version text before it is parsed, and the version of an unreadable text.
    static constexpr const char* kVersionPrefix = "v";
    static constexpr const char* kVersionSuffix = "-beta";
    static constexpr Version kDefaultVersion{0, 0, -1, -1};

    // Removes mark-up tags and invisible control and format characters.
    static std::string StripIgnored(std::string_view text);
    // Removes characters the game's fonts cannot draw (pictographs, private use); a caller
    // rejects a text that this changes.
    static std::string StripRejected(std::string_view text);
    // Line breaks and tabs become spaces, then runs of spaces become one.
    static std::string CollapsePattern(std::string_view text);
    // Removes any no-parse tags (any case), then wraps the text in one so it shows as typed.
    static std::string WrapMatched(std::string_view text);
    static std::string Wrap(std::string_view text);
    // The text in colour mark-up: "<color=#RRGGBB>text</color>".
    static std::string Colourise(std::string_view text, const engine::Color& colour);
    static std::string JoinList(const std::vector<std::string>& items);
    // The value's own text, or with `formatted` the value with thousands separators and no decimals.
    static std::string FormatValue(double value, bool formatted);
    static std::string FormatValue(float value, bool formatted);
    static std::string FormatValue(long long value, bool formatted);
    static std::string FormatValue(int value, bool formatted) { return FormatValue(static_cast<long long>(value), formatted); }

    // The localised text of `key` with the arguments put into its placeholders.
    static std::string Localize(std::string_view key, std::span<const engine::FormatArgument> arguments);
    static std::string Localize(std::string_view key, std::initializer_list<engine::FormatArgument> arguments = {}) {
        return Localize(key, std::span<const engine::FormatArgument>(arguments.begin(), arguments.size()));
    }
    // The same from the runtime's own string tables (its content and language).
    static std::string Localize(engine::Runtime& runtime, std::string_view key,
                                std::span<const engine::FormatArgument> arguments);
    static std::string Localize(engine::Runtime& runtime, std::string_view key,
                                std::initializer_list<engine::FormatArgument> arguments = {}) {
        return Localize(runtime, key,
                        std::span<const engine::FormatArgument>(arguments.begin(), arguments.size()));
    }
    static bool HasEntry(std::string_view key);
    // Hands new format arguments to a localised label through its SetArguments (nothing for a
    // null label); any label type of the interface will do.
    template <class Label>
    static void SetLabelArguments(Label* label, std::vector<engine::FormatArgument> arguments) {
        if (label) label->SetArguments(std::move(arguments));
    }
    static void SetLabelArguments(std::nullptr_t, std::vector<engine::FormatArgument>) {}

    // The version in the text, or kDefaultVersion (with one log line) when there is none.
    static Version ParseVersion(std::string_view text);
};

}  // namespace vexmold
