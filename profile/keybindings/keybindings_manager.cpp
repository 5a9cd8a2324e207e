/*
 * Loads the bindings through the base class, mends and saves them if needed, then gives the
 * registry the mended keys.
 */
#include "profile/keybindings/keybindings_manager.h"

#include "engine/log/log.h"
#include "profile/keybindings/keybind_registry.h"
#include "profile/keybindings/keybindings_repair.h"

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
    // Comes last, and runs even after a failed save, so members receive the mended keys.
    HandOutKeybindings(data, GetRuntime().Get<KeybindRegistry>());
}

}  // namespace vexmold
