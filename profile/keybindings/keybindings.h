// Every rebindable keyboard action with its binding, in a fixed order; a persisted record.
#pragma once

#include <array>
#include <string_view>

#include "core/save/data.h"
#include "engine/json/json_archive.h"
#include "profile/keybindings/keybind.h"

namespace vexmold {

// Stored as {"key": <code>, "modifierKey": <code>} with the engine's numeric key codes.
ENGINE_JSON_FIELDS(Keybind, key, modifierKey)

struct Keybindings : Data {
    using KeyCode = engine::KeyCode;

    // The defaults are what Revert restores.
    Keybind walkForwards{KeyCode::W};
    Keybind walkBackwards{KeyCode::S};
    Keybind walkLeft{KeyCode::A};
    Keybind walkRight{KeyCode::D};
    // Defaults may share a key: E also serves interact, hold and dance. Nothing in this record
    // requires the keys to differ, so a press of E matches each of them, and the code that uses a
    // binding has to decide whether it applies.
    Keybind moveUp{KeyCode::E};
    Keybind moveDown{KeyCode::Q};
    Keybind jump{KeyCode::Space};
    // The same key as jump, so a press of Space matches both.
    Keybind flap{KeyCode::Space};
    // A modifier key used as a main key. It matches when held alone because KeybindInput leaves a
    // binding's own key out of its check for held modifiers.
    Keybind sprint{KeyCode::LeftShift};
    Keybind interact{KeyCode::E};
    Keybind drop{KeyCode::Q};
    Keybind hold{KeyCode::E};
    Keybind talk{KeyCode::T};
    Keybind emote{KeyCode::B};
    // Does not clash with pets on plain P: with left control held only this one matches, and
    // without it only pets does.
    Keybind photoMode{KeyCode::P, KeyCode::LeftControl};
    Keybind pets{KeyCode::P};
    Keybind viewPlayers{KeyCode::Tab};
    Keybind freeLook{KeyCode::LeftAlt};
    // This key is also the modifier of other defaults, so it already matches while the player is
    // on the way to a combination such as Ctrl+S.
    Keybind stopMove{KeyCode::LeftControl};
    Keybind respawn{KeyCode::R, KeyCode::LeftControl};
    // Holding left control keeps the plain Space of jump and flap from matching, so the three stay
    // apart.
    Keybind dismount{KeyCode::Space, KeyCode::LeftControl};
    Keybind toggleUI{KeyCode::U, KeyCode::LeftControl};
    // F is the default of ten actions, from bite to stomp; flip uses it too, but with left
    // control.
    Keybind bite{KeyCode::F};
    Keybind dig{KeyCode::F};
    Keybind distract{KeyCode::F};
    Keybind shoot{KeyCode::F};
    Keybind spit{KeyCode::F};
    Keybind breatheFire{KeyCode::F};
    Keybind growl{KeyCode::G};
    Keybind strike{KeyCode::F};
    Keybind nightVision{KeyCode::N};
    Keybind dance{KeyCode::E};
    Keybind spin{KeyCode::F};
    Keybind charge{KeyCode::F};
    Keybind stomp{KeyCode::F};
    Keybind whistle{KeyCode::Y};
    // Shares left alt with freeLook.
    Keybind copy{KeyCode::LeftAlt};
    // Names the left control key only; the right one does not satisfy it.
    Keybind undo{KeyCode::Z, KeyCode::LeftControl};
    Keybind redo{KeyCode::V, KeyCode::LeftControl};
    Keybind flip{KeyCode::F, KeyCode::LeftControl};
    Keybind toggleAsymmetry{KeyCode::A};
    // S alone is walkBackwards, which does not match while control is held.
    Keybind save{KeyCode::S, KeyCode::LeftControl};
    Keybind load{KeyCode::L, KeyCode::LeftControl};
    Keybind clear{KeyCode::C, KeyCode::LeftControl};
    Keybind import{KeyCode::I, KeyCode::LeftControl};
    // The underscore is needed because export is a C++ keyword.
    Keybind export_{KeyCode::E, KeyCode::LeftControl};

    // The accessors return references into the record, so a later rebinding or Revert shows
    // through them, and they must not outlive it.
    const Keybind& WalkForwards() const { return walkForwards; }
    const Keybind& WalkBackwards() const { return walkBackwards; }
    const Keybind& WalkLeft() const { return walkLeft; }
    const Keybind& WalkRight() const { return walkRight; }
    const Keybind& MoveUp() const { return moveUp; }
    const Keybind& MoveDown() const { return moveDown; }
    const Keybind& Jump() const { return jump; }
    const Keybind& Flap() const { return flap; }
    const Keybind& Sprint() const { return sprint; }
    const Keybind& Interact() const { return interact; }
    const Keybind& Drop() const { return drop; }
    const Keybind& Hold() const { return hold; }
    const Keybind& Talk() const { return talk; }
    const Keybind& Emote() const { return emote; }
    const Keybind& PhotoMode() const { return photoMode; }
    const Keybind& Pets() const { return pets; }
    const Keybind& ViewPlayers() const { return viewPlayers; }
    const Keybind& FreeLook() const { return freeLook; }
    const Keybind& StopMove() const { return stopMove; }
    const Keybind& Respawn() const { return respawn; }
    const Keybind& Dismount() const { return dismount; }
    const Keybind& ToggleUI() const { return toggleUI; }
    const Keybind& Bite() const { return bite; }
    const Keybind& Dig() const { return dig; }
    const Keybind& Distract() const { return distract; }
    const Keybind& Shoot() const { return shoot; }
    const Keybind& Spit() const { return spit; }
    const Keybind& BreatheFire() const { return breatheFire; }
    const Keybind& Growl() const { return growl; }
    const Keybind& Strike() const { return strike; }
    const Keybind& NightVision() const { return nightVision; }
    const Keybind& Dance() const { return dance; }
    const Keybind& Spin() const { return spin; }
    const Keybind& Charge() const { return charge; }
    const Keybind& Stomp() const { return stomp; }
    const Keybind& Whistle() const { return whistle; }
    const Keybind& Copy() const { return copy; }
    const Keybind& Undo() const { return undo; }
    const Keybind& Redo() const { return redo; }
    const Keybind& Flip() const { return flip; }
    const Keybind& ToggleAsymmetry() const { return toggleAsymmetry; }
    const Keybind& Save() const { return save; }
    const Keybind& Load() const { return load; }
    const Keybind& Clear() const { return clear; }
    const Keybind& Import() const { return import; }
    const Keybind& Export() const { return export_; }

    // One binding: its stored name and its member.
    struct Binding {
        // A view, not a copy, so the text must outlive the table; the string literals used there
        // do.
        std::string_view name;
        // Points to a field of the type, not of one object, so one shared table serves every
        // record: record.*member picks the field.
        Keybind Keybindings::*member;
    };
    // Has to grow together with a new field and its line in the table.
    static constexpr std::size_t kCount = 46;
    // Every binding in declaration order; `export_` is stored as "export".
    static const std::array<Binding, kCount>& Bindings();
    // The binding stored under `name`, or null.
    Keybind* Find(std::string_view name);
    // Chosen for a const record, where the result can be read but not rebound.
    const Keybind* Find(std::string_view name) const;

    // Some binding has no key.
    bool AnyNone() const;
    // Every binding back to its default.
    void Revert() override;
};

// Keys in declaration order; a key that is missing keeps its default.
void Describe(engine::JsonArchive& archive, Keybindings& value);

}  // namespace vexmold
