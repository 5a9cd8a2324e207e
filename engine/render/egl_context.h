// An off-screen OpenGL 3.3 core context on Mesa's surfaceless EGL platform: no display server and
// no GPU needed (thumbnails, photos, screenshots, tests, CI). Its screen is a framebuffer object.
#pragma once

#include <memory>
#include <string>

#include "engine/render/graphics_context.h"

namespace engine {

class EglContext final : public GraphicsContext {
public:
    // Null, with an error logged, when no such context can be made here.
    static std::unique_ptr<EglContext> Create(int width, int height);
    ~EglContext() override;
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool MakeCurrent() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Resize(int width, int height) override;
    unsigned ScreenFramebuffer() override;

private:
    EglContext(void* context, int width, int height) : context_(context), width_(width), height_(height) {}
    void FreeScreen();

    void* context_;
    int width_;
    int height_;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace engine
