// An OpenGL 3.3 core context to draw with: off screen (EglContext) or in a window (SdlWindow).
// Both draw the same way; the "screen" of an off-screen context is a framebuffer object.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    // Makes this the context that OpenGL calls of this thread go to.
    virtual bool MakeCurrent() = 0;
    // The size of the screen in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Off-screen contexts take the size they are given; a window keeps its own.
    virtual void Resize(int width, int height) = 0;
    // The framebuffer that stands for the screen; the context must be current.
    virtual unsigned ScreenFramebuffer() = 0;
    // Shows what was drawn on the screen (a window swaps its buffers).
    virtual void Present() {}
    virtual bool IsWindow() const { return false; }
};

}  // namespace engine
