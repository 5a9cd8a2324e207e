/*
 * Keeps an image as a flat byte vector and converts between its bytes and float colours. Reads
 * through GetPixel bend outside coordinates back into the image, while SetPixel and ReadPixels
 * skip them. Writes that go ahead raise the version number, by which a change to the pixels can be
 * noticed.
 */
#include "engine/view/texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log/log.h"
#include "engine/view/render_texture.h"

namespace engine {

Texture2D::Texture2D(int width, int height, std::string name)
    : Object(std::move(name)), width_(width), height_(height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw std::invalid_argument(
            fmt::format("Texture size {}x{} is outside 1..{}", width, height, kMaxSize));
    }
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0u);
}

std::uint8_t Texture2D::ToByte(float value) {
    if (!(value > 0.0f)) return 0;  // also NaN
    if (value >= 1.0f) return 255;
    // 0.5 gives 127.5, which lies halfway and goes to the even neighbour, 128. The two returns
    // above keep the product within what a byte can hold.
    return static_cast<std::uint8_t>(std::nearbyint(value * 255.0f));
}

// Expects coordinates already inside the image. With a width of 4, pixel (1, 2) starts at byte (2
// * 4 + 1) * 4 = 36.
std::size_t Texture2D::Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
           4u;
}

int Texture2D::WrapX(int x) const {
    if (wrapMode_ == TextureWrapMode::Clamp) return std::clamp(x, 0, width_ - 1);
    // The remainder takes the sign of x: at width 4, x = 5 gives 1, but x = -1 gives -1 and needs
    // the width added to become 3.
    const int m = x % width_;
    return m < 0 ? m + width_ : m;
}

int Texture2D::WrapY(int y) const {
    if (wrapMode_ == TextureWrapMode::Clamp) return std::clamp(y, 0, height_ - 1);
    const int m = y % height_;
    return m < 0 ? m + height_ : m;
}

Color Texture2D::GetPixel(int x, int y) const {
    const std::size_t o = Offset(WrapX(x), WrapY(y));
    constexpr float k = 1.0f / 255.0f;
    return {pixels_[o] * k, pixels_[o + 1] * k, pixels_[o + 2] * k, pixels_[o + 3] * k};
}

void Texture2D::SetPixel(int x, int y, const Color& colour) {
    // Returns before the version is raised, so an ignored write does not look like a change.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    ++version_;
    const std::size_t o = Offset(x, y);
    pixels_[o] = ToByte(colour.r);
    pixels_[o + 1] = ToByte(colour.g);
    pixels_[o + 2] = ToByte(colour.b);
    pixels_[o + 3] = ToByte(colour.a);
}

void Texture2D::Fill(const Color& colour) {
    ++version_;
    const std::uint8_t bytes[4] = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a)};
    for (std::size_t o = 0; o < pixels_.size(); o += 4)
        std::copy(bytes, bytes + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(o));
}

bool Texture2D::ReadPixels(Runtime& runtime, int x, int y, int width, int height, int destX, int destY) {
    // The local shared_ptr keeps the source alive during the copy, even if the active texture is
    // replaced.
    const std::shared_ptr<RenderTexture> source = RenderTexture::Active(runtime);
    if (!source) {
        Log::Error("Texture '{}': no render texture is active to read pixels from", Name());
        return false;
    }
    ReadPixels(*source, x, y, width, height, destX, destY);
    return true;
}

void Texture2D::ReadPixels(const RenderTexture& source, int x, int y, int width, int height, int destX,
                           int destY) {
    const std::vector<std::uint8_t>& from = source.Pixels();
    // A released render texture has no pixels to give.
    if (!source.IsCreated()) return;
    for (int row = 0; row < height; ++row) {
        const int sy = y + row;
        const int dy = destY + row;
        // Clipping leaves the remaining pixels where they belong: with x = -2, destX = 0 and width
        // 5, columns 0 and 1 are skipped and source column 0 lands in column 2 here. Skipped
        // destination pixels keep their old bytes.
        if (sy < 0 || sy >= source.Height() || dy < 0 || dy >= height_) continue;
        for (int column = 0; column < width; ++column) {
            const int sx = x + column;
            const int dx = destX + column;
            if (sx < 0 || sx >= source.Width() || dx < 0 || dx >= width_) continue;
            const std::size_t s = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.Width()) +
                                   static_cast<std::size_t>(sx)) * 4u;
            std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(s), 4,
                        pixels_.begin() + static_cast<std::ptrdiff_t>(Offset(dx, dy)));
        }
    }
    // Raised once for the whole copy, even if clipping left nothing to copy; a released source
    // returns earlier and leaves it alone.
    ++version_;
}

}  // namespace engine
