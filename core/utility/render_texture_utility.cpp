/*
 * Checks the source and the requested size, then copies the pixels into a newly allocated square
 * texture whose ownership passes to the caller.
 */
#include "core/utility/render_texture_utility.h"

#include "engine/log/log.h"

namespace vexmold {

std::shared_ptr<engine::Texture2D> RenderTextureUtility::ToTexture2D(
    const std::shared_ptr<engine::RenderTexture>& renderTexture, int size) {
    if (!renderTexture) {
        engine::Log::Error("No render texture to copy");
        return nullptr;
    }
    // Tested before the allocation, so a size of 0 or one above kMaxSize never reaches the
    // texture's constructor.
    if (size < 1 || size > engine::Texture2D::kMaxSize) {
        engine::Log::Error("A texture of {} x {} pixels cannot be made", size, size);
        return nullptr;
    }
    // Read from the render texture itself, so the active one never changes.
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    texture->ReadPixels(*renderTexture, 0, 0, renderTexture->Width(), renderTexture->Height(), 0, 0);
    texture->Apply();
    return texture;
}

}  // namespace vexmold
