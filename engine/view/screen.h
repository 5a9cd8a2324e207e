// The size of the screen (or window, or off-screen target) a runtime draws to, in pixels.
// The renderer sets it; tests set it by hand.
#pragma once

#include "engine/runtime/runtime.h"

namespace engine {

class Screen {
public:
    static Screen& Of(Runtime& runtime) { return runtime.Get<Screen>(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sizes below one pixel are raised to one.
    void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }

private:
    int width_ = 1920;
    int height_ = 1080;
};

}  // namespace engine
