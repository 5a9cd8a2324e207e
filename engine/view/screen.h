// The screen (or window, or off-screen target) a runtime draws to: its size in pixels, which the
// renderer sets and tests set by hand; the main display's native size and refresh rate; and the
// resolution and full-screen state the game asks for, which the window follows.
#pragma once

#include <cstdint>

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

    int NativeWidth() const { return nativeWidth_; }
    int NativeHeight() const { return nativeHeight_; }
    int NativeRefreshRate() const { return nativeRefreshRate_; }
    // What the main display reports (the window, tests and device simulation set it).
    void SetNative(int width, int height, int refreshRate) {
        nativeWidth_ = width < 1 ? 1 : width;
        nativeHeight_ = height < 1 ? 1 : height;
        nativeRefreshRate_ = refreshRate < 1 ? 60 : refreshRate;
    }

    int RefreshRate() const { return refreshRate_; }
    bool FullScreen() const { return fullScreen_; }
    // The drawn size the game asks for; a refresh rate of 0 or less keeps the native one.
    void SetResolution(int width, int height, bool fullScreen, int refreshRate) {
        SetSize(width, height);
        fullScreen_ = fullScreen;
        refreshRate_ = refreshRate > 0 ? refreshRate : nativeRefreshRate_;
        ++requests_;
    }
    void SetFullScreen(bool on) {
        fullScreen_ = on;
        ++requests_;
    }
    // Counts the game's requests, so a window applies each once.
    std::uint64_t Requests() const { return requests_; }

private:
    int width_ = 1920;
    int height_ = 1080;
    int nativeWidth_ = 1920;
    int nativeHeight_ = 1080;
    int nativeRefreshRate_ = 60;
    int refreshRate_ = 60;
    bool fullScreen_ = false;
    std::uint64_t requests_ = 0;
};

}  // namespace engine
