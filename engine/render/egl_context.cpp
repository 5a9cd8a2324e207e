/*
 * Makes an OpenGL context that has no window surface and gives it a framebuffer object to draw
 * into. Create takes the display shared by the process, binds desktop OpenGL, makes the context
 * and leaves it current. Resize only records the size; the next ScreenFramebuffer call rebuilds
 * the buffers, and it needs this context to be current because it issues GL calls.
 */
#include "engine/render/egl_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/log/log.h"

namespace engine {

namespace {

struct SharedDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    std::string error;
};

// The list is names separated by spaces, and one name may begin another, so a hit counts only when
// a space or an end of the list bounds it on both sides. Looking for "EGL_KHR_image" in
// "EGL_KHR_image_base EGL_KHR_image" passes over the first hit, which '_' follows, and accepts the
// second.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[length] == ' ' || p[length] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// One display for the whole process, never terminated: terminating it unloads Mesa's driver,
// whose own once-made allocations then read as leaks to the leak checker, and a later context
// would load the driver again.
const SharedDisplay& Display() {
    // A local static is initialised once even when threads race for it. A failure is kept as well,
    // so later calls report the same error without another try.
    static const SharedDisplay shared = [] {
        SharedDisplay d;
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            d.error = "EGL has no surfaceless platform (Mesa's EGL is needed)";
            return d;
        }
        EGLDisplay display =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            d.error = fmt::format("EGL display could not be initialised (error 0x{:x})", eglGetError());
            return d;
        }
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        EGLConfig config = nullptr;
        // Finding no config is not a failure: it stays null and Create asks for a context without
        // one.
        if (eglChooseConfig(display, attributes, &config, 1, &count) && count > 0) d.config = config;
        // Set only once initialisation has succeeded, since Create takes any display other than
        // EGL_NO_DISPLAY as ready.
        d.display = display;
        return d;
    }();
    return shared;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(int width, int height) {
    const SharedDisplay& shared = Display();
    if (shared.display == EGL_NO_DISPLAY) {
        Log::Error("No off-screen drawing: {}", shared.error);
        return nullptr;
    }
    // The bound API belongs to the calling thread and starts as OpenGL ES, so it is set before
    // each context is made.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Log::Error("No off-screen drawing: EGL offers no desktop OpenGL");
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(shared.display, shared.config ? shared.config : EGL_NO_CONFIG_KHR,
                                          EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        Log::Error("No off-screen drawing: an OpenGL 3.3 core context could not be made (error 0x{:x})",
                   eglGetError());
        return nullptr;
    }
    // From here the object owns the context, so it is destroyed even when MakeCurrent fails.
    auto made = std::unique_ptr<EglContext>(new EglContext(context, std::max(width, 1), std::max(height, 1)));
    if (!made->MakeCurrent()) return nullptr;
    return made;
}

EglContext::~EglContext() {
    const SharedDisplay& shared = Display();
    // GL names mean something only in their own context. If it cannot be made current, deleting
    // them could hit another context's objects, so they are left to go with the context.
    if (MakeCurrent()) FreeScreen();
    // Released first, because EGL puts off destroying a context while it is current. The calling
    // thread is left with no current context.
    eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(shared.display, static_cast<EGLContext>(context_));
}

bool EglContext::MakeCurrent() {
    const SharedDisplay& shared = Display();
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) return true;
    // Without surfaces there is no default framebuffer to draw into; ScreenFramebuffer supplies
    // the one to use.
    if (!eglMakeCurrent(shared.display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_))) {
        Log::Error("The off-screen context could not be made current (error 0x{:x})", eglGetError());
        return false;
    }
    return true;
}

void EglContext::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void EglContext::FreeScreen() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed so that a second call frees nothing and ScreenFramebuffer knows it must build again.
    framebuffer_ = colour_ = depth_ = 0;
}

unsigned EglContext::ScreenFramebuffer() {
    // Reused while the size it was built for still holds. Only a rebuild leaves it bound, and a
    // rebuild may change the name, so callers should ask again after Resize and bind the result
    // themselves.
    if (framebuffer_ && screenWidth_ == width_ && screenHeight_ == height_) return framebuffer_;
    FreeScreen();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    screenWidth_ = width_;
    screenHeight_ = height_;
    return framebuffer_;
}

}  // namespace engine
