// The drawing of one runtime: its graphics context (a window, or an off-screen context made when
// first needed), the OpenGL renderer in it, and each frame's cameras.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/graphics_context.h"

namespace engine {

class Camera;
class GlRenderer;
class Runtime;

class RenderSystem {
public:
    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem& Of(Runtime& runtime);

    // Draws into this context from now on (a window); the screen takes its size.
    void UseContext(std::unique_ptr<GraphicsContext> context);
    // The context, made off screen at the screen's size when there is none; null (with an error
    // logged once) when none can be made.
    GraphicsContext* Context();
    bool HasContext() const { return context_ != nullptr; }

    // Draws every enabled camera: those with a render texture first, then the screen's by
    // ascending depth, then the overlay canvases over the screen (on black when no camera drew
    // it). Off-screen, the screen is a framebuffer that ReadScreen reads.
    void RenderFrame();
    // Draws one camera into its target now. A render texture gets the drawn pixels.
    void RenderCamera(Camera& camera);
    // Shows the frame (swaps a window's buffers).
    void Present();
    // What the screen holds now: RGBA rows from the bottom, Width() x Height() of the context.
    std::vector<std::uint8_t> ReadScreen();

    // Waits until everything drawn so far is finished (for timing).
    void Finish();

    // The font file of the interface's texts (DejaVu Sans unless set); a missing one logs one
    // error and leaves texts out.
    void SetFontPath(std::filesystem::path path);

    // Registers RenderFrame and Present after every frame's late update.
    void DrawEveryFrame();

private:
    bool Ready();

    Runtime& runtime_;
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::filesystem::path fontPath_;
    bool failed_ = false;
    bool hooked_ = false;
};

}  // namespace engine
