/*
 * Runs the base start, repairs `data`, saves it only when the repair returns true, then hands it
 * to the keybind registry; a std::exception from saving is logged and does not prevent the
 * hand-out.
 */
#include "app/settings/keybindings_manager.h"

#include "app/settings/keybind_registry.h"
#include "app/settings/keybindings_repair.h"
#include "engine/log/log.h"

namespace vexmold {

void KeybindingsManager::Start() {
    DataManager::Start();
    if (RepairKeybindings(data)) {
        try {
            Save();
        } catch (const std::exception& failure) {
            // The mended bindings still serve this run.
            engine::Log::Error("Saving the mended key bindings to {} failed: {}", Path().string(),
                               failure.what());
        }
    }
    HandOutKeybindings(data, GetRuntime().Get<KeybindRegistry>());
}

}  // namespace vexmold
