/*
 * Calls the hook in line, so whatever it throws reaches the saver.
 */
#include "engine/storage/save_step.h"

namespace engine {

void BeforeSaveStep(const SaveStepHook* hook, SaveStep step) {
    if (hook && hook->beforeStep) hook->beforeStep(step);
}

}  // namespace engine
