// A text filled from a localised string entry (through the LocalizedLabel on its object), with
// default format arguments and arguments set by code.
#pragma once

#include <string>
#include <vector>

#include "engine/text/composite_format.h"
#include "engine/ui/localized_label.h"
#include "engine/ui/text.h"

namespace vexmold {

class LocalizedText : public engine::Text {
public:
    // Set in the scene: the arguments the label starts with.
    std::vector<std::string> defaultArgs;

    // Finds the label and gives it the default arguments (once).
    void Setup();
    bool IsSetUp() const { return setUp_; }
    // Sets the label's arguments (setting up first when needed) and refreshes the text.
    void SetArguments(std::vector<engine::FormatArgument> arguments);
    engine::LocalizedLabel* Label() const { return label_.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<engine::LocalizedLabel> label_;
    bool setUp_ = false;
};

}  // namespace vexmold
