// Safe stopping and restarting of routines kept in handles, for hosts that may be inactive or gone.
#pragma once

#include <vector>

#include "engine/routine/routine_scheduler.h"
#include "engine/scene/behaviour.h"

namespace vexmold {

class RoutineUtility {
public:
    // Stops `routine` on `host` when the handle is not empty.
    static void StopIfRunning(const engine::Ref<engine::Behaviour>& host,
                              const engine::RoutineHandle& routine);
    // `host` still exists and its object is active in the hierarchy.
    static bool IsActive(const engine::Ref<engine::Behaviour>& host);
    // Clears `handle`; stops its routine only when IsActive(host).
    static void StopRoutineRef(const engine::Ref<engine::Behaviour>& host, engine::RoutineHandle& handle);
    // Stops the routine in `handle` if any (whether or not the host is active), starts `routine`
    // and keeps its handle in `handle`.
    static void RestartRoutine(const engine::Ref<engine::Behaviour>& host, engine::Routine routine,
                               engine::RoutineHandle& handle);
    // Nothing for an absent list. When IsActive(host), stops every routine in it; then always
    // empties it.
    static void StopAllInList(const engine::Ref<engine::Behaviour>& host,
                              std::vector<engine::RoutineHandle>* handles);
};

}  // namespace vexmold
