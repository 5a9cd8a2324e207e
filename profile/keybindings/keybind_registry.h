// Hands key bindings to the components that use them (ability kinds, menus). A consumer joins
// with a binding's name; it is told the key at once when one has been handed out, and again on
// every later hand-out. One per runtime: runtime.Get<KeybindRegistry>().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event/event.h"
#include "profile/keybindings/keybind.h"

namespace vexmold {

class KeybindRegistry {
public:
    using Consumer = std::function<void(const Keybind&)>;
    struct Membership {
        std::string binding;
        engine::ListenerId id = 0;
    };

    // `binding` is a field name of Keybindings ("bite"); another name is a programming error.
    Membership Join(std::string_view binding, Consumer consumer);
    void Leave(const Membership& membership);
    void HandOut(std::string_view binding, const Keybind& keybind);
    // The key last handed out for the binding, if any.
    std::optional<Keybind> Current(std::string_view binding) const;

private:
    struct Entry {
        std::optional<Keybind> current;
        engine::Event<const Keybind&> consumers;
    };
    Entry& EntryFor(std::string_view binding);

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace vexmold
