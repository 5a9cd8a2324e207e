// Owns the persisted key bindings: at start it loads them, mends them (bindings added after
// earlier releases, or a record with unset bindings) and saves what it mended, then hands the
// keys to the registry that menus and ability kinds join.
#pragma once

#include "core/save/data_manager.h"
#include "profile/keybindings/keybindings.h"

namespace vexmold {

class KeybindingsManager : public DataManager<KeybindingsManager, Keybindings> {
public:
    static constexpr const char* kFileName = "keybindings.json";

    KeybindingsManager() { fileName = kFileName; }

protected:
    void Start() override;
};

}  // namespace vexmold
