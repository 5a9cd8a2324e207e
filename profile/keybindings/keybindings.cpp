/*
 * Treats the bindings as a table of names and member pointers, so that lookup, the check for
 * missing keys, saving and resetting are each one loop over it. A field left out of the table
 * would still work as a member, but none of these loops would see it.
 */
#include "profile/keybindings/keybindings.h"

namespace vexmold {

const std::array<Keybindings::Binding, Keybindings::kCount>& Keybindings::Bindings() {
    // Built once, on the first call, and shared by every record. The array size is fixed: an extra
    // line fails to compile, while a line too few leaves a last element with an empty name and a
    // null member pointer, which the loops must not follow.
    static const std::array<Binding, kCount> bindings{{
        {"walkForwards", &Keybindings::walkForwards},
        {"walkBackwards", &Keybindings::walkBackwards},
        {"walkLeft", &Keybindings::walkLeft},
        {"walkRight", &Keybindings::walkRight},
        {"moveUp", &Keybindings::moveUp},
        {"moveDown", &Keybindings::moveDown},
        {"jump", &Keybindings::jump},
        {"flap", &Keybindings::flap},
        {"sprint", &Keybindings::sprint},
        {"interact", &Keybindings::interact},
        {"drop", &Keybindings::drop},
        {"hold", &Keybindings::hold},
        {"talk", &Keybindings::talk},
        {"emote", &Keybindings::emote},
        {"photoMode", &Keybindings::photoMode},
        {"pets", &Keybindings::pets},
        {"viewPlayers", &Keybindings::viewPlayers},
        {"freeLook", &Keybindings::freeLook},
        {"stopMove", &Keybindings::stopMove},
        {"respawn", &Keybindings::respawn},
        {"dismount", &Keybindings::dismount},
        {"toggleUI", &Keybindings::toggleUI},
        {"bite", &Keybindings::bite},
        {"dig", &Keybindings::dig},
        {"distract", &Keybindings::distract},
        {"shoot", &Keybindings::shoot},
        {"spit", &Keybindings::spit},
        {"breatheFire", &Keybindings::breatheFire},
        {"growl", &Keybindings::growl},
        {"strike", &Keybindings::strike},
        {"nightVision", &Keybindings::nightVision},
        {"dance", &Keybindings::dance},
        {"spin", &Keybindings::spin},
        {"charge", &Keybindings::charge},
        {"stomp", &Keybindings::stomp},
        {"whistle", &Keybindings::whistle},
        {"copy", &Keybindings::copy},
        {"undo", &Keybindings::undo},
        {"redo", &Keybindings::redo},
        {"flip", &Keybindings::flip},
        {"toggleAsymmetry", &Keybindings::toggleAsymmetry},
        {"save", &Keybindings::save},
        {"load", &Keybindings::load},
        {"clear", &Keybindings::clear},
        {"import", &Keybindings::import},
        {"export", &Keybindings::export_},
    }};
    return bindings;
}

Keybind* Keybindings::Find(std::string_view name) {
    for (const Binding& binding : Bindings()) {
        // The match is exact, so "bite" is found and "Bite" is not. The pointer leads into this
        // record: writing through it rebinds the key, and it lasts only as long as the record.
        if (binding.name == name) return &(this->*binding.member);
    }
    return nullptr;
}

const Keybind* Keybindings::Find(std::string_view name) const {
    // The search itself changes nothing, and the result becomes const again on return.
    return const_cast<Keybindings*>(this)->Find(name);
}

bool Keybindings::AnyNone() const {
    for (const Binding& binding : Bindings()) {
        // Only the main key counts; a binding without a modifier is complete.
        if ((this->*binding.member).key == KeyCode::None) return true;
    }
    return false;
}

void Describe(engine::JsonArchive& archive, Keybindings& value) {
    // The table's names are the stored keys, so renaming one makes an older record fall back to
    // the default for that binding.
    for (const Keybindings::Binding& binding : Keybindings::Bindings())
        archive(binding.name, value.*binding.member);
}

void Keybindings::Revert() {
    // A fresh record carries the initial values from the header, so the defaults are written down
    // only once. Just the bindings are copied; what the base holds stays as it is.
    const Keybindings defaults;
    for (const Binding& binding : Bindings()) this->*binding.member = defaults.*binding.member;
}

}  // namespace vexmold
