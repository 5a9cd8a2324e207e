#include "engine/storage/save_step.h"

#include "engine/runtime/runtime.h"

namespace engine {

void BeforeSaveStep(SaveStep step) {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return;
    if (auto* hook = runtime->Find<SaveStepHook>(); hook && hook->beforeStep) hook->beforeStep(step);
}

}  // namespace engine
