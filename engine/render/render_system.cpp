#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/egl_context.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) {}

RenderSystem::~RenderSystem() {
    // GL objects go with their context, which must be current while they do.
    if (context_ && context_->MakeCurrent()) renderer_.reset();
}

RenderSystem& RenderSystem::Of(Runtime& runtime) { return runtime.Get<RenderSystem>(); }

void RenderSystem::UseContext(std::unique_ptr<GraphicsContext> context) {
    if (context_ && context_->MakeCurrent()) renderer_.reset();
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
        if (!renderer_->Ok()) failed_ = true;
        if (!fontPath_.empty()) renderer_->SetFontPath(fontPath_);
    }
    return renderer_ && renderer_->Ok();
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!Ready()) return;
    const std::shared_ptr<RenderTexture> texture = camera.TargetTexture();
    if (!texture) {
        if (!context_->IsWindow()) {
            const Screen& screen = Screen::Of(runtime_);
            context_->Resize(screen.Width(), screen.Height());
        }
        renderer_->DrawCamera(camera, {context_->ScreenFramebuffer(), context_->Width(), context_->Height()},
                              runtime_);
        return;
    }
    const DrawTarget target =
        renderer_->TextureTarget(texture->Width(), texture->Height(), texture->DepthBits());
    const bool clearsColour = camera.ClearFlags() == CameraClearFlags::Skybox ||
                              camera.ClearFlags() == CameraClearFlags::SolidColor;
    // The pooled framebuffer holds whatever drew there last: a camera that keeps the colour
    // starts from this texture's own pixels.
    if (!clearsColour && texture->IsCreated()) renderer_->WriteColour(target, texture->Pixels());
    renderer_->DrawCamera(camera, target, runtime_);
    texture->StorePixels(renderer_->ReadColour(target));
}

void RenderSystem::RenderFrame() {
    std::vector<Camera*> cameras = Camera::AllCameras(runtime_);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        const bool aTexture = a->TargetTexture() != nullptr;
        const bool bTexture = b->TargetTexture() != nullptr;
        if (aTexture != bTexture) return aTexture;
        return a->Depth() < b->Depth();
    });
    bool screenDrawn = false;
    for (Camera* camera : cameras) {
        RenderCamera(*camera);
        screenDrawn = screenDrawn || camera->TargetTexture() == nullptr;
    }
    const auto* ui = runtime_.Find<UiSystem>();
    const std::vector<Canvas*> canvases = ui ? ui->Canvases() : std::vector<Canvas*>{};
    const bool overlays = std::any_of(canvases.begin(), canvases.end(), [](const Canvas* c) {
        return c->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
    });
    if (!overlays || !Ready()) return;
    if (!context_->IsWindow()) {
        const Screen& screen = Screen::Of(runtime_);
        context_->Resize(screen.Width(), screen.Height());
    }
    renderer_->DrawOverlays({context_->ScreenFramebuffer(), context_->Width(), context_->Height()}, runtime_,
                            !screenDrawn);
}

void RenderSystem::SetFontPath(std::filesystem::path path) {
    fontPath_ = std::move(path);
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

}  // namespace engine
