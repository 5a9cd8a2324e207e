/*
 * Keeps the current host per thread: one set here is unseen by other threads.
 */
#include "engine/scene/scene_host.h"

namespace engine {

namespace {
thread_local SceneHost* currentHost = nullptr;
}  // namespace

SceneHost* SceneHost::CurrentOrNull() { return currentHost; }

void SceneHost::SetCurrent(SceneHost* host) { currentHost = host; }

}  // namespace engine
