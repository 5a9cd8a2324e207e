/*
 * Hands out the runtime's settings by reference, not as a copy.
 */
#include "engine/render/render_settings.h"

#include "engine/runtime/runtime.h"

namespace engine {

RenderSettings& RenderSettings::Of(Runtime& runtime) { return runtime.Get<RenderSettings>(); }

}  // namespace engine
