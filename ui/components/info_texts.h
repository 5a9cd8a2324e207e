// Labels filled once from facts of the running application: its version and the current year.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace engine {
class Text;
}

namespace vexmold {

// The application's version, per runtime; the shell sets it at start.
struct ApplicationVersion {
    std::string text = "0.0.0";
};

// At wake, puts the application's version in place of the placeholder in the text on its object.
class VersionText : public engine::Behaviour {
public:
    static constexpr const char* kPlaceholder = "{version}";

protected:
    void Awake() override;
};

// Shows the current local year at start.
class CurrentYearText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    static int CurrentYear();

protected:
    void Start() override;
};

}  // namespace vexmold
