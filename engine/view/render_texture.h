// A picture that cameras draw into instead of the screen. After each draw its pixels are kept
// here (RGBA, 8 bits a channel, rows from the bottom), so they can be read without the GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Runtime;

class RenderTexture final : public Object {
public:
    // Sides outside 1..kMaxSize are a programming error; `depthBits` is 0, 16 or 24.
    static constexpr int kMaxSize = 8192;
    RenderTexture(int width, int height, int depthBits, std::string name = "RenderTexture");

    int Width() const { return width_; }
    int Height() const { return height_; }
    int DepthBits() const { return depthBits_; }

    // Transparent black until something draws into it; empty once released.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    bool IsCreated() const { return !pixels_.empty(); }
    // Frees the pixels; the next draw makes them again.
    void Release();

    // Called by the renderer with a full image of Width() x Height().
    void StorePixels(std::vector<std::uint8_t> pixels);

    // The render texture that reads and draws without a target go to, per runtime; null for the screen.
    static std::shared_ptr<RenderTexture> Active(Runtime& runtime);
    static void SetActive(Runtime& runtime, std::shared_ptr<RenderTexture> texture);

private:
    void Allocate();

    int width_;
    int height_;
    int depthBits_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
