/*
 * Makes the icon on request, so a texture set late still counts.
 */
#include "creature/model/pattern.h"

namespace vexmold {

std::shared_ptr<engine::Sprite> Pattern::Icon() {
    if (!cachedIcon_ && texture) cachedIcon_ = engine::Sprite::Create(texture);
    return cachedIcon_ ? cachedIcon_ : icon;
}

}  // namespace vexmold
