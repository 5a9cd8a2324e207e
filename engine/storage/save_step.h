// The steps of a durable file save, and a hook that sees each one just before it runs. A runtime
// keeps one (Get<SaveStepHook>) that its savers hand to the file functions; tests use it to fail
// a step with an I/O error or to stop the save there as a crash would; the game never sets it.
#pragma once

#include <functional>

namespace engine {

enum class SaveStep {
    OpenTemporary,       // create or truncate the temporary file
    WriteTemporary,      // write the second half of the text (the first half is written)
    FlushTemporary,      // flush the temporary file to the disk and close it
    LinkBackup,          // hard-link the main file to the backup's staging name
    RenameBackup,        // rename the staging name over the backup
    RenameMain,          // rename the temporary file over the main file
    RenameMainFallback,  // after an I/O error: rename the temporary file over the main file
    SyncFolder,          // flush the folder's entries
};

struct SaveStepHook {
    std::function<void(SaveStep)> beforeStep;
};

// Calls the hook, if one is given and set.
void BeforeSaveStep(const SaveStepHook* hook, SaveStep step);

}  // namespace engine
