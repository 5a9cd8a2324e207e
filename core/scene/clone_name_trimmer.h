// Tidies the names of copied objects: everything from the last "(Clone)" on is cut off, on
// this object and everything below it.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace vexmold {

class CloneNameTrimmer final : public engine::Component {
public:
    static constexpr std::string_view kCloneText = "(Clone)";

    // Renames every object at or below this one whose name contains the clone text.
    void TrimNames();
};

}  // namespace vexmold
