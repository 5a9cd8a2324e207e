/*
 * Connects a text to the label component on its object and passes on format arguments; setup runs
 * from Awake or the first SetArguments, whichever comes first.
 */
#include "ui/components/localized_text.h"

namespace vexmold {

void LocalizedText::Awake() {
    engine::Text::Awake();
    Setup();
}

void LocalizedText::Setup() {
    if (setUp_) return;
    label_ = GetComponent<engine::LocalizedLabel>();
    if (!label_) return;
    // Set only once a label is found, so an earlier failed call can be repeated.
    setUp_ = true;
    label_->SetTarget(this);
    if (!defaultArgs.empty())
        label_->SetArguments(std::vector<engine::FormatArgument>(defaultArgs.begin(), defaultArgs.end()));
}

void LocalizedText::SetArguments(std::vector<engine::FormatArgument> arguments) {
    Setup();
    if (engine::LocalizedLabel* label = label_.Get()) label->SetArguments(std::move(arguments));
}

}  // namespace vexmold
