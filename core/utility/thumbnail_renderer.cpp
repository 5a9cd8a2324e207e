/*
 * Photographs an object by moving it for a moment onto a reserved layer, with a temporary camera
 * and light that are limited to that layer. The bounds of its renderers decide where the camera
 * stands. The image is copied to a plain texture, optionally written as a PNG, and returned as a
 * sprite. The scene is altered during the call, so the steps that undo this must stay after the
 * render.
 */
#include "core/utility/thumbnail_renderer.h"

#include <glm/glm.hpp>

#include "core/utility/render_texture_utility.h"
#include "core/utility/scene_object_utility.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/png_image.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/view/render_texture.h"

namespace vexmold {

namespace {

// Held once per runtime, so handlers subscribed in one runtime are not called for thumbnails of
// another.
struct ThumbnailEvents {
    engine::Event<engine::Camera&> rendering;
};

// 1/sqrt(3): the camera sits on the diagonal (1, 1, -1), |extents| x 2 from the centre per axis unit.
constexpr float kDiagonal = 0.57735026f;

// The first box replaces the default-constructed bounds and later ones extend it, which keeps that
// default out of the union.
engine::Bounds BoundsOf(engine::GameObject* object) {
    bool any = false;
    engine::Bounds bounds;
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>()) {
        const engine::Bounds b = renderer->WorldBounds();
        if (any) {
            bounds.Encapsulate(b);
        } else {
            bounds = b;
            any = true;
        }
    }
    // An object without renderers still gets a box of some size, so the camera distance is not
    // zero and LookAt has a direction.
    if (!any) bounds = engine::Bounds(object->GetTransform()->Position(), engine::Vec3(1.0f));
    return bounds;
}

}  // namespace

int ThumbnailRenderer::Layer(engine::Runtime& runtime) {
    engine::LayerTable& layers = runtime.Layers();
    int layer = layers.NameToLayer(kLayerName);
    if (layer >= 0) return layer;
    // Unnamed layers are looked for from the highest index down. Once the name is stored, later
    // calls return at the lookup above and get the same layer.
    for (layer = engine::LayerTable::kCount - 1; layer > 0; --layer) {
        if (layers.LayerToName(layer).empty()) break;
    }
    layers.SetName(layer, kLayerName);
    return layer;
}

engine::Event<engine::Camera&>& ThumbnailRenderer::Rendering(engine::Runtime& runtime) {
    return runtime.Get<ThumbnailEvents>().rendering;
}

std::shared_ptr<engine::Sprite> ThumbnailRenderer::Render(
    engine::GameObject* object, const engine::Color& background, int size,
    const std::optional<std::filesystem::path>& pngPath) {
    if (!object) {
        engine::Log::Error("No object to make a thumbnail of");
        return nullptr;
    }
    if (size < 1 || size > engine::Texture2D::kMaxSize) {
        engine::Log::Error("A thumbnail of {} x {} pixels cannot be made", size, size);
        return nullptr;
    }
    engine::Runtime& runtime = object->GetRuntime();
    engine::Transform* transform = object->GetTransform();

    // Read before the detach, which clears it, so the object can be handed back to its parent at
    // the end.
    engine::Transform* parent = transform->Parent();
    const int layer = object->Layer();
    transform->SetParent(nullptr, true);
    const int thumbnailLayer = Layer(runtime);
    SceneObjectUtility::SetLayerRecursively(object, thumbnailLayer);

    auto renderTexture = std::make_shared<engine::RenderTexture>(size, size, 24, "Thumbnail");
    engine::GameObject* eye = engine::GameObject::Create(runtime, "Thumbnail Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    // A disabled camera takes no part in normal frames; it draws only through the explicit Render
    // call below.
    camera->SetEnabled(false);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(background);
    camera->SetTargetTexture(renderTexture);
    camera->SetCullingMask(1u << thumbnailLayer);
    engine::GameObject* lamp = engine::GameObject::Create(runtime, "Thumbnail Light");
    auto* light = lamp->AddComponent<engine::Light>();
    light->SetType(engine::LightType::Directional);
    light->SetIntensity(1.0f);
    light->SetCullingMask(1u << thumbnailLayer);
    lamp->GetTransform()->SetRotation(engine::Euler(60.0f, 30.0f, 0.0f));

    const engine::Bounds bounds = BoundsOf(object);
    // For extents (1, 1, 1) the length is 1.73 and d is 2, so the camera stands at (2, 2, -2) from
    // the centre, 3.46 away, or twice that length.
    const float d = glm::length(bounds.extents) * 2.0f * kDiagonal;
    eye->GetTransform()->SetPosition(bounds.center + engine::Vec3(d, d, -d));
    eye->GetTransform()->LookAt(bounds.center);

    engine::RenderSettings& settings = engine::RenderSettings::Of(runtime);
    // These settings belong to the whole runtime, so they are saved here and put back right after
    // the render; otherwise the other cameras would lose their skybox and ambient light.
    const auto skybox = settings.skybox;
    const auto ambientMode = settings.ambientMode;
    const auto ambientLight = settings.ambientLight;
    settings.skybox = nullptr;
    settings.ambientMode = engine::AmbientMode::Flat;
    settings.ambientLight = engine::Color::Black();
    // Handlers run after the camera and lighting are ready and just before the picture is taken,
    // so their changes to the camera still show. Changes to the three saved settings last for this
    // picture only.
    Rendering(runtime).Invoke(*camera);
    camera->Render();
    settings.skybox = skybox;
    settings.ambientMode = ambientMode;
    settings.ambientLight = ambientLight;

    // Not null here: the render texture was just made and the size passed the same range check
    // above. The PNG step relies on this when it dereferences the texture.
    std::shared_ptr<engine::Texture2D> texture = RenderTextureUtility::ToTexture2D(renderTexture, size);
    if (pngPath) {
        std::error_code ignored;
        // A bare file name has no parent path and needs no directory. The error_code overload does
        // not throw on failure, and the result is left for the write below to report.
        if (pngPath->has_parent_path()) std::filesystem::create_directories(pngPath->parent_path(), ignored);
        std::string error;
        if (engine::WritePng(*texture, *pngPath, &error)) {
            engine::Log::Info("Thumbnail written to {}", pngPath->string());
        } else {
            // A failed write is only logged; the sprite is still made and returned.
            engine::Log::Error("Thumbnail could not be written to {}: {}", pngPath->string(), error);
        }
    }

    // Released only now, because the copy above had to read from it first.
    renderTexture->Release();
    engine::DestroyImmediate(eye);
    engine::DestroyImmediate(lamp);
    SceneObjectUtility::SetLayerRecursively(object, layer);
    transform->SetParent(parent, true);
    return engine::Sprite::Create(texture);
}

}  // namespace vexmold
