/*
 * Draws a runtime's cameras through one OpenGL renderer and keeps the lists of what is on.
 * RenderFrame and RenderCamera both pass through Ready, which makes the context and the renderer
 * on first need and makes the context current; PrepareFrame then gathers one FrameDraw, and Draw
 * sends it to a camera's target. Once making either has failed, it is not tried again until
 * UseContext clears failed_. Renderers and lights carry the ticket of their newest list entry, so
 * going off needs no search.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/egl_context.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/draw_list.h"
#include "engine/view/render_texture.h"
#include "engine/view/screen.h"

namespace engine {

RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) {}

RenderSystem::~RenderSystem() {
    // GL objects go with their context, which must be current while they do.
    if (context_ && context_->MakeCurrent()) renderer_.reset();
}

RenderSystem& RenderSystem::Of(Runtime& runtime) { return runtime.Get<RenderSystem>(); }

void RenderSystem::UseContext(std::unique_ptr<GraphicsContext> context) {
    if (context_ && context_->MakeCurrent()) renderer_.reset();
    // Drops the renderer even when the old context could not be made current, since it cannot
    // serve the new one.
    renderer_.reset();
    context_ = std::move(context);
    failed_ = false;
    if (context_) Screen::Of(runtime_).SetSize(context_->Width(), context_->Height());
}

GraphicsContext* RenderSystem::Context() {
    if (!context_ && !failed_) {
        const Screen& screen = Screen::Of(runtime_);
        context_ = EglContext::Create(screen.Width(), screen.Height());
        if (!context_) failed_ = true;
    }
    return context_.get();
}

bool RenderSystem::Ready() {
    GraphicsContext* context = Context();
    if (!context || !context->MakeCurrent()) return false;
    if (!renderer_ && !failed_) {
        renderer_ = std::make_unique<GlRenderer>();
        // A renderer that is not Ok is kept, so later calls answer false without building another.
        if (!renderer_->Ok()) failed_ = true;
        // Passes on a path that was set before there was a renderer.
        if (!fontPath_.empty()) renderer_->SetFontPath(fontPath_);
    }
    return renderer_ && renderer_->Ok();
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!Ready()) return;
    const FrameDraw frame =
        renderer_->PrepareFrame(Renderers(), Lights(), camera.CullingMask(), BuildUiDrawList(runtime_));
    stats_ = {.cameras = 0, .bakedMeshes = frame.bakedMeshes, .drawnRenderers = 0};
    Draw(camera, frame);
}

void RenderSystem::Draw(Camera& camera, const FrameDraw& frame) {
    const RenderSettings& settings = RenderSettings::Of(runtime_);
    const std::shared_ptr<RenderTexture> texture = camera.TargetTexture();
    if (!texture) {
        // An off-screen framebuffer follows the screen's size; a window keeps its own.
        if (!context_->IsWindow()) {
            const Screen& screen = Screen::Of(runtime_);
            context_->Resize(screen.Width(), screen.Height());
        }
        ++stats_.cameras;
        stats_.drawnRenderers += renderer_->DrawCamera(
            camera, {context_->ScreenFramebuffer(), context_->Width(), context_->Height()}, frame, settings);
        return;
    }
    const DrawTarget target =
        renderer_->TextureTarget(texture->Width(), texture->Height(), texture->DepthBits());
    const bool clearsColour = camera.ClearFlags() == CameraClearFlags::Skybox ||
                              camera.ClearFlags() == CameraClearFlags::SolidColor;
    // The pooled framebuffer holds whatever drew there last: a camera that keeps the colour
    // starts from this texture's own pixels.
    if (!clearsColour && texture->IsCreated()) renderer_->WriteColour(target, texture->Pixels());
    ++stats_.cameras;
    stats_.drawnRenderers += renderer_->DrawCamera(camera, target, frame, settings);
    // Copied back right away, as the next camera may draw into the same pooled framebuffer.
    texture->StorePixels(renderer_->ReadColour(target));
}

void RenderSystem::RenderFrame() {
    stats_ = {};
    std::vector<Camera*> cameras = Camera::AllCameras(runtime_);
    // Texture cameras come first, so their pixels are stored before the screen is drawn. Screen
    // cameras at depths 1 and 0 and a texture camera at 5 run as 5, 0, 1; equal depths keep their
    // order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aTexture = a->TargetTexture() != nullptr;
        const bool bTexture = b->TargetTexture() != nullptr;
        if (aTexture != bTexture) return aTexture;
        return a->Depth() < b->Depth();
    });
    UiDrawList ui = BuildUiDrawList(runtime_);
    // Leaving before Ready means that no context is made while there is nothing to draw.
    if (cameras.empty() && !ui.hasOverlayCanvas) return;
    if (!Ready()) return;
    // Once for all cameras: what they may see, with each skinned mesh baked a single time.
    std::uint32_t seen = 0;
    // A layer counts if at least one camera sees it: masks 1 and 4 give 5.
    for (const Camera* camera : cameras) seen |= camera->CullingMask();
    // The draw list is moved into the frame, so from here on it is read as frame.ui.
    const FrameDraw frame = renderer_->PrepareFrame(Renderers(), Lights(), seen, std::move(ui));
    stats_ = {.cameras = 0, .bakedMeshes = frame.bakedMeshes, .drawnRenderers = 0};
    bool screenDrawn = false;
    for (Camera* camera : cameras) {
        Draw(*camera, frame);
        screenDrawn = screenDrawn || camera->TargetTexture() == nullptr;
    }
    if (!frame.ui.hasOverlayCanvas) return;
    if (!context_->IsWindow()) {
        const Screen& screen = Screen::Of(runtime_);
        context_->Resize(screen.Width(), screen.Height());
    }
    renderer_->DrawOverlays({context_->ScreenFramebuffer(), context_->Width(), context_->Height()}, frame,
                            !screenDrawn);
}

void RenderSystem::SetFontPath(std::filesystem::path path) {
    fontPath_ = std::move(path);
    // Without a renderer the path waits in fontPath_ for Ready.
    if (renderer_ && context_ && context_->MakeCurrent()) renderer_->SetFontPath(fontPath_);
}

void RenderSystem::Present() {
    if (context_ && context_->MakeCurrent()) context_->Present();
}

std::vector<std::uint8_t> RenderSystem::ReadScreen() {
    if (!Ready()) return {};
    return renderer_->ReadColour({context_->ScreenFramebuffer(), context_->Width(), context_->Height()});
}

void RenderSystem::Finish() {
    if (Ready()) renderer_->Finish();
}

void RenderSystem::DrawEveryFrame() {
    // A second hook would draw and present each frame twice.
    if (hooked_) return;
    hooked_ = true;
    runtime_.AddFrameHook(
        FramePhase::LateUpdate,
        [this] {
            RenderFrame();
            Present();
        },
        1 << 20);
}

template <class T>
void RenderSystem::Add(OnList<T>& list, T& item) {
    // Cleans up once more than 64 entries, and over half of the list, are stale: 65 of 129 will
    // do, 65 of 130 will not. This bounds the list when nobody reads it, without a sweep at each
    // add.
    if (list.stale > 64 && list.stale * 2 > list.entries.size()) Compact(list);
    // Tickets start at 1, which leaves 0 to mean "not listed".
    item.renderTicket_ = ++nextTicket_;
    list.entries.push_back({Ref<T>(&item), item.renderTicket_});
}

template <class T>
void RenderSystem::Remove(OnList<T>& list, T& item) {
    // A second removal must not count the same entry as stale twice.
    if (item.renderTicket_ == 0) return;
    item.renderTicket_ = 0;
    // The entry itself stays until Compact finds that its ticket no longer matches.
    ++list.stale;
}

template <class T>
void RenderSystem::Compact(OnList<T>& list) {
    // A destroyed object reads as empty, whether or not it said it went off.
    std::erase_if(list.entries, [](const auto& e) {
        const T* item = e.item.Get();
        // An object that went off and on again, with ticket 3 and then 7, loses entry 3 and keeps
        // 7, so it is listed once and at its new place.
        return !item || item->renderTicket_ != e.ticket;
    });
    list.stale = 0;
}

template <class T>
std::vector<T*> RenderSystem::Live(OnList<T>& list) {
    // Must run first: it leaves only entries whose object still lives, so Get gives no null below.
    Compact(list);
    std::vector<T*> live;
    live.reserve(list.entries.size());
    for (const auto& e : list.entries) live.push_back(e.item.Get());
    return live;
}

void RenderSystem::AddRenderer(Renderer& renderer) { Add(renderers_, renderer); }
void RenderSystem::RemoveRenderer(Renderer& renderer) { Remove(renderers_, renderer); }
void RenderSystem::AddLight(Light& light) { Add(lights_, light); }
void RenderSystem::RemoveLight(Light& light) { Remove(lights_, light); }
std::vector<Renderer*> RenderSystem::Renderers() { return Live(renderers_); }
std::vector<Light*> RenderSystem::Lights() { return Live(lights_); }

}  // namespace engine
