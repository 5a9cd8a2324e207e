/*
 * Keeps, for each binding name, the last key handed out and the consumers that want it. Join and
 * HandOut create the entry on first use, so either may come first: a late consumer is told the
 * stored key, an early one waits for the hand-out.
 */
#include "profile/keybindings/keybind_registry.h"

#include <stdexcept>

#include "profile/keybindings/keybindings.h"

namespace vexmold {

KeybindRegistry::Entry& KeybindRegistry::EntryFor(std::string_view binding) {
    if (auto it = entries_.find(binding); it != entries_.end()) return it->second;
    // Names are checked before an entry is made, so a misspelt one throws and leaves the map
    // unchanged.
    if (!Keybindings().Find(binding))
        throw std::invalid_argument("There is no key binding named '" + std::string(binding) + "'");
    return entries_[std::string(binding)];
}

KeybindRegistry::Membership KeybindRegistry::Join(std::string_view binding, Consumer consumer) {
    Entry& entry = EntryFor(binding);
    // Must come before the consumer is moved into the listener list.
    if (entry.current && consumer) consumer(*entry.current);
    return {std::string(binding), entry.consumers.AddListener(std::move(consumer))};
}

void KeybindRegistry::Leave(const Membership& membership) {
    if (auto it = entries_.find(membership.binding); it != entries_.end())
        it->second.consumers.RemoveListener(membership.id);
}

void KeybindRegistry::HandOut(std::string_view binding, const Keybind& keybind) {
    Entry& entry = EntryFor(binding);
    // Stored before the consumers run, so one that asks Current gets the new key.
    entry.current = keybind;
    entry.consumers.Invoke(keybind);
}

std::optional<Keybind> KeybindRegistry::Current(std::string_view binding) const {
    auto it = entries_.find(binding);
    return it == entries_.end() ? std::nullopt : it->second.current;
}

}  // namespace vexmold
