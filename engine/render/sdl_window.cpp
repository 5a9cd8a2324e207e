/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into engine events and
 * runtime calls. Create returns either a complete window or null. From then on each PollEvents
 * first lets Follow carry the runtime's settings to the window, then drains the queue. Both keep
 * width_ and height_ at the drawable size in pixels.
 */
#include "engine/render/sdl_window.h"

#include <SDL.h>

#include <string_view>

#include "engine/log/log.h"
#include "engine/runtime/frame_pacing.h"
#include "engine/runtime/runtime.h"
#include "engine/view/screen.h"

namespace engine {

// Each failure after the first step releases, in reverse order, what was acquired so far. SDL's
// error text is read before that, since later SDL calls may replace it.
std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Info("No window: {}", SDL_GetError());
        return nullptr;
    }
    // When the display is out of reach SDL can fall back to a driver that shows nothing; that is
    // no window, and the off-screen context draws the same without pretending to be one.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver.empty() || driver == "offscreen" || driver == "dummy") {
        Log::Info("No window: SDL reaches no display (its video driver is '{}')", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // These have to be set before SDL_CreateWindow, because the window's pixel format is chosen
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Info("No window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error("The window has no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Frames are paced by the frame loop, not by the display.
    SDL_GL_SetSwapInterval(0);
    // On a high-density display the drawable can have more pixels than the window has units: at a
    // scale of 2, a 1280 by 720 window has a 2560 by 1440 drawable.
    int drawableWidth = width;
    int drawableHeight = height;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, drawableWidth, drawableHeight));
}

// Undoes Create in reverse: the context is released before it is deleted, and goes before its
// window. The last call balances SDL_InitSubSystem, which SDL counts.
SdlWindow::~SdlWindow() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() == context_) return true;
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_)) != 0) {
        Log::Error("The window's context could not be made current: {}", SDL_GetError());
        return false;
    }
    return true;
}

// The window's context has to be current for the swap. With a swap interval of 1 this call may
// wait for the display's refresh.
void SdlWindow::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

// Tries the number ranges first, then single symbols. Zero, F16 and later, and other symbols
// without a case end as KeyCode::None, which PollEvents drops.
KeyCode SdlWindow::ToKeyCode(int sdlKey) {
    // Printable keys and the control keys below 128 share their ASCII numbers.
    if (sdlKey > 0 && sdlKey < 128) {
        return IsKnownKeyCode(sdlKey) ? static_cast<KeyCode>(sdlKey) : KeyCode::None;
    }
    // The offset carries over because both sides number these keys in one run: SDLK_F5 is 4 past
    // SDLK_F1 and gives F1 + 4. SDL starts a second run at F13, hence the separate test below.
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    }
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F15) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (sdlKey - SDLK_F13));
    }
    // SDL puts keypad 0 after 9, so this run covers 1 to 9 and 0 has its own case in the switch.
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sdlKey - SDLK_KP_1));
    }
    switch (sdlKey) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RGUI:
            return KeyCode::RightCommand;
        case SDLK_LGUI:
            return KeyCode::LeftCommand;
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_MENU:
            return KeyCode::Menu;
        case SDLK_POWER:
            return KeyCode::Power;
        case SDLK_UNDO:
            return KeyCode::Undo;
        default:
            return KeyCode::None;
    }
}

void SdlWindow::Follow(Runtime& runtime) {
    auto* window = static_cast<SDL_Window*>(window_);
    // Any positive count becomes 1, so a vSyncCount of 2 gives the same interval as 1.
    // swapInterval_ starts at the 0 that Create sets, so SDL is called only on a change.
    const int interval = runtime.Get<FramePacing>().vSyncCount > 0 ? 1 : 0;
    if (interval != swapInterval_) {
        swapInterval_ = interval;
        SDL_GL_SetSwapInterval(interval);
    }
    Screen& screen = Screen::Of(runtime);
    if (!nativeRead_) {
        // Set before the attempt, so a failed query is not repeated on later polls.
        nativeRead_ = true;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0) {
            screen.SetNative(mode.w, mode.h, mode.refresh_rate);
        }
    }
    // The request count works like a version number: while it equals the last applied one, the
    // window's size and mode are left alone, so a resize by the user is not undone on the next
    // poll.
    if (screen.Requests() == appliedRequests_) return;
    appliedRequests_ = screen.Requests();
    // The desktop kind of full screen keeps the display's mode instead of switching it, so a
    // requested size is passed to SDL only when windowed.
    SDL_SetWindowFullscreen(window, screen.FullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!screen.FullScreen()) SDL_SetWindowSize(window, screen.Width(), screen.Height());
    SDL_GL_GetDrawableSize(window, &width_, &height_);
    // Full screen keeps the display's size; the drawn target stays the asked-for resolution.
    if (!screen.FullScreen()) screen.SetSize(width_, height_);
}

void SdlWindow::PollEvents(Runtime& runtime) {
    // Runs before the queue is read, so size events caused by a request can be handled in this
    // same call.
    Follow(runtime);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                runtime.Quit();
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this event for a resize by the user and also for one made through
                // SDL_SetWindowSize.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
                    Screen::Of(runtime).SetSize(width_, height_);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    runtime.SetApplicationFocus(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    runtime.SetApplicationFocus(false);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key makes SDL repeat the key-down; repeats are dropped so that keyChanged
                // reports real presses and releases. Text still repeats, since it arrives as its
                // own event.
                if (event.key.repeat == 0) {
                    const KeyCode key = ToKeyCode(event.key.keysym.sym);
                    if (key != KeyCode::None) keyChanged.Invoke(key, event.type == SDL_KEYDOWN);
                }
                break;
            case SDL_TEXTINPUT:
                textEntered.Invoke(std::string(event.text.text));
                break;
            case SDL_MOUSEMOTION:
                pointerMoved.Invoke(
                    Vec2(static_cast<float>(event.motion.x), static_cast<float>(height_ - event.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL numbers left 1, middle 2 and right 3, while the engine puts right before
                // middle: SDL's 3 becomes 1 and its 2 stays 2. Extra buttons become -1 and are not
                // reported.
                const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                                   : event.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                              : -1;
                if (button >= 0) pointerButton.Invoke(button, event.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                wheelScrolled.Invoke(
                    Vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)));
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
