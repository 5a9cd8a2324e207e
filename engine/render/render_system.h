// The drawing of one runtime: its graphics context (a window, or an off-screen context made when
// first needed), the OpenGL renderer in it, each frame's cameras, and the renderers and lights
// that are on (they add themselves when enabled on an active object and leave when disabled,
// deactivated or destroyed), so that drawing never searches the scenes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/graphics_context.h"
#include "engine/scene/object.h"

namespace engine {

class Camera;
class GlRenderer;
class Light;
class Renderer;
class Runtime;
struct FrameDraw;

class RenderSystem {
public:
    // What the last RenderFrame or RenderCamera did.
    struct FrameStats {
        int cameras = 0;
        int bakedMeshes = 0;
        int drawnRenderers = 0;  // summed over the cameras
    };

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

    const FrameStats& LastFrameStats() const { return stats_; }

    // Waits until everything drawn so far is finished (for timing).
    void Finish();

    // The font file of the interface's texts (DejaVu Sans unless set); a missing one logs one
    // error and leaves texts out.
    void SetFontPath(std::filesystem::path path);

    // Registers RenderFrame and Present after every frame's late update.
    void DrawEveryFrame();

    // Called by renderers and lights as they come on and go off.
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    // Those on now, in the order they came on.
    std::vector<Renderer*> Renderers();
    std::vector<Light*> Lights();

private:
    // Entries in the order they were added. An entry is current while its object lives and still
    // holds the ticket it was added with; others are dropped when the list is next read, or when
    // they pile up in a runtime that never draws.
    template <class T>
    struct OnList {
        struct Entry {
            Ref<T> item;
            std::uint64_t ticket = 0;
        };
        std::vector<Entry> entries;
        std::size_t stale = 0;  // entries left behind since the last clean-up
    };

    bool Ready();
    // Draws one camera of the frame into its target.
    void Draw(Camera& camera, const FrameDraw& frame);
    template <class T>
    void Add(OnList<T>& list, T& item);
    template <class T>
    static void Remove(OnList<T>& list, T& item);
    template <class T>
    static void Compact(OnList<T>& list);
    template <class T>
    static std::vector<T*> Live(OnList<T>& list);

    Runtime& runtime_;
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::filesystem::path fontPath_;
    bool failed_ = false;
    bool hooked_ = false;
    OnList<Renderer> renderers_;
    OnList<Light> lights_;
    std::uint64_t nextTicket_ = 0;
    FrameStats stats_;
};

}  // namespace engine
