/*
 * Holds the bytes cameras have drawn as one vector of width x height x 4, and remembers for each
 * runtime which texture is active. StorePixels swaps the whole vector and Release empties it,
 * which is the state IsCreated tests; the size fields stay as the constructor checked them.
 */
#include "engine/view/render_texture.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/runtime/runtime.h"

namespace engine {

namespace {
struct ActiveRenderTexture {
    std::shared_ptr<RenderTexture> texture;
};
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Object(std::move(name)), width_(width), height_(height), depthBits_(depthBits) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw std::invalid_argument(
            fmt::format("Render texture size {}x{} is outside 1..{}", width, height, kMaxSize));
    }
    if (depthBits != 0 && depthBits != 16 && depthBits != 24) {
        throw std::invalid_argument(fmt::format("Render texture depth of {} bits", depthBits));
    }
    Allocate();
}

void RenderTexture::Allocate() {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0u);
}

void RenderTexture::Release() {
    pixels_.clear();
    // clear() alone keeps the capacity, so this is what asks for the memory back.
    pixels_.shrink_to_fit();
}

void RenderTexture::StorePixels(std::vector<std::uint8_t> pixels) {
    // A 2 x 3 texture takes exactly 24 bytes. Texture2D::ReadPixels indexes by Width() and
    // Height() alone, so a shorter vector would be read past its end.
    if (pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u) {
        throw std::invalid_argument(
            fmt::format("Render texture '{}': {} bytes for {}x{}", Name(), pixels.size(), width_, height_));
    }
    pixels_ = std::move(pixels);
}

std::shared_ptr<RenderTexture> RenderTexture::Active(Runtime& runtime) {
    return runtime.Get<ActiveRenderTexture>().texture;
}
void RenderTexture::SetActive(Runtime& runtime, std::shared_ptr<RenderTexture> texture) {
    runtime.Get<ActiveRenderTexture>().texture = std::move(texture);
}

}  // namespace engine
