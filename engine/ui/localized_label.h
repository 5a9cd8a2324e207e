// Fills a Text from a localised string entry (a table and a key) with format arguments, and
// fills it again when the interface language changes. A missing entry shows the lookup's
// missing-entry text, so a gap in a table is visible rather than silent.
#pragma once

#include <string>
#include <vector>

#include "engine/event/event.h"
#include "engine/scene/behaviour.h"
#include "engine/text/composite_format.h"

namespace engine {

class Text;

class LocalizedLabel final : public Behaviour {
public:
    const std::string& Table() const { return table_; }
    const std::string& Key() const { return key_; }
    // Sets the entry and refreshes.
    void SetEntry(std::string table, std::string key);
    const std::vector<FormatArgument>& Arguments() const { return arguments_; }
    // Sets the arguments for the entry's placeholders and refreshes.
    void SetArguments(std::vector<FormatArgument> arguments);

    // The text it fills: the one set, else the Text on its object.
    Text* Target() const;
    void SetTarget(Text* text) { target_ = text; }

    // The entry's text with the arguments.
    std::string GetLocalizedString() const;
    void RefreshString();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string table_;
    std::string key_;
    std::vector<FormatArgument> arguments_;
    Ref<Text> target_;
    ListenerId languageListener_ = 0;
};

}  // namespace engine
