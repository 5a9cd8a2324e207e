/*
 * Stops and replaces routines through stored handles. Stopping by reference or by list depends on
 * the host being active, but the stored handles are emptied either way, so the caller keeps no
 * stale ones.
 */
#include "core/routine/routine_utility.h"

#include <utility>

namespace vexmold {

void RoutineUtility::StopIfRunning(const engine::Ref<engine::Behaviour>& host,
                                   const engine::RoutineHandle& routine) {
    if (!routine.IsEmpty()) engine::StopRoutine(host, routine);
}

bool RoutineUtility::IsActive(const engine::Ref<engine::Behaviour>& host) {
    // Gives null for a host that is gone, which then counts as inactive.
    const engine::Behaviour* behaviour = host.Get();
    return behaviour && behaviour->GetGameObject()->ActiveInHierarchy();
}

void RoutineUtility::StopRoutineRef(const engine::Ref<engine::Behaviour>& host,
                                    engine::RoutineHandle& handle) {
    // Emptied first, so the handle is cleared even when the stop is skipped.
    const engine::RoutineHandle taken = std::exchange(handle, {});
    if (!taken.IsEmpty() && IsActive(host)) engine::StopRoutine(host, taken);
}

void RoutineUtility::RestartRoutine(const engine::Ref<engine::Behaviour>& host, engine::Routine routine,
                                    engine::RoutineHandle& handle) {
    // Must come before the start, which runs the new routine's first step and overwrites the
    // handle to the old one.
    StopIfRunning(host, handle);
    handle = engine::StartRoutine(host, std::move(routine));
}

void RoutineUtility::StopAllInList(const engine::Ref<engine::Behaviour>& host,
                                   std::vector<engine::RoutineHandle>* handles) {
    if (!handles) return;
    if (IsActive(host)) {
        for (const auto& handle : *handles) StopIfRunning(host, handle);
    }
    handles->clear();
}

}  // namespace vexmold
