// A window with an OpenGL 3.3 core context (SDL2), and the keys, pointer and wheel that reach it.
// Draws the same way as the off-screen context; its screen is the window's back buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event/event.h"
#include "engine/input/key_code.h"
#include "engine/math/math.h"
#include "engine/render/graphics_context.h"

namespace engine {

class Runtime;

class SdlWindow final : public GraphicsContext {
public:
    // Null, with the reason logged, when no window can be opened (no display, or only SDL's
    // off-screen or dummy video driver).
    static std::unique_ptr<SdlWindow> Create(const std::string& title, int width, int height);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool MakeCurrent() override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Resize(int, int) override {}
    unsigned ScreenFramebuffer() override { return 0; }
    void Present() override;
    bool IsWindow() const override { return true; }

    // Handles what the window was told since the last call: closing quits the runtime, a new
    // size goes to the runtime's screen, input goes to the events below.
    void PollEvents(Runtime& runtime);

    // The engine's number for an SDL key symbol; None for keys without one.
    static KeyCode ToKeyCode(int sdlKey);

    Event<KeyCode, bool> keyChanged;        // key, pressed
    Event<const std::string&> textEntered;  // UTF-8
    Event<Vec2> pointerMoved;               // pixels from the bottom left
    Event<int, bool> pointerButton;         // 0 left, 1 right, 2 middle; pressed
    Event<Vec2> wheelScrolled;

private:
    SdlWindow(void* window, void* context, int width, int height)
        : window_(window), context_(context), width_(width), height_(height) {}

    // Applies the vertical sync and any new resolution or full-screen request of the runtime.
    void Follow(Runtime& runtime);

    void* window_;
    void* context_;
    int width_;
    int height_;
    int swapInterval_ = 0;
    std::uint64_t appliedRequests_ = 0;
    bool nativeRead_ = false;
};

}  // namespace engine
