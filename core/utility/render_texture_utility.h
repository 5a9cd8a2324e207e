// Copying what a camera drew into a render texture to a plain texture.
#pragma once

#include <memory>

#include "engine/view/render_texture.h"
#include "engine/view/texture.h"

namespace vexmold {

class RenderTextureUtility {
public:
    // A new size x size RGBA texture (8 bits a channel, no mipmaps) filled from the render
    // texture's full area read at the origin; the active render texture stays as it was. Null,
    // with an error logged, for no render texture or a size outside 1..Texture2D::kMaxSize.
    static std::shared_ptr<engine::Texture2D> ToTexture2D(
        const std::shared_ptr<engine::RenderTexture>& renderTexture, int size);
};

}  // namespace vexmold
