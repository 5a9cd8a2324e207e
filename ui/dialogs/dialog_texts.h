// The text a dialog shows for a text its caller left empty: the localised default.
#pragma once

#include <string>

#include "core/text/text_utility.h"

namespace vexmold {

inline std::string TextOrDefault(const std::string& text, const char* defaultKey) {
    return text.empty() ? TextUtility::Localize(defaultKey) : text;
}

}  // namespace vexmold
