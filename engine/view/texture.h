// An RGBA image of 8 bits per channel, kept in memory (rows bottom to top); the renderer uploads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/object.h"

namespace engine {

class RenderTexture;
class Runtime;

enum class TextureWrapMode { Repeat, Clamp };

class Texture2D final : public Object {
public:
    // Sides above this are refused, so that sizes taken from data cannot allocate without bound.
    static constexpr int kMaxSize = 8192;

    // A texture of transparent black; a side outside 1..kMaxSize is a programming error.
    Texture2D(int width, int height, std::string name = "Texture");

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

    // Coordinates outside the image wrap or clamp by the wrap mode.
    Color GetPixel(int x, int y) const;
    // Outside the image: ignored. Channels are clamped to 0..1 and rounded to 8 bits.
    void SetPixel(int x, int y, const Color& colour);
    void Fill(const Color& colour);

    // Copies a rectangle of `source` (pixels from the bottom left) to (destX, destY) here; the parts
    // outside either image are skipped.
    void ReadPixels(const RenderTexture& source, int x, int y, int width, int height, int destX, int destY);
    // The same from the runtime's active render texture. False, with an error logged, when none is active.
    bool ReadPixels(Runtime& runtime, int x, int y, int width, int height, int destX, int destY);
    // Marks the pixels as final for drawing; the renderer uploads a texture again after it changed.
    void Apply() { ++version_; }
    std::uint64_t Version() const { return version_; }

    // Four bytes per pixel (r, g, b, a), row after row from the bottom row.
    const std::vector<std::uint8_t>& RawData() const { return pixels_; }

    // One 8-bit channel from a 0..1 value: clamped, times 255 in single precision, rounded half to even.
    static std::uint8_t ToByte(float value);

private:
    std::size_t Offset(int x, int y) const;
    int WrapX(int x) const;
    int WrapY(int y) const;

    int width_;
    int height_;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
