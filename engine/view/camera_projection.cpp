/*
 * Converts points between world, viewport and screen space, and builds a camera's matrices and
 * picking rays. The viewport, 0 to 1 across the camera's rectangle, is the middle step: the screen
 * conversions add or remove the pixel rectangle around it. Aspect and extents are worked out on
 * demand from the current target's size, so a resize needs no update call. Enabled cameras are
 * listed in a registry per runtime, where the main one is found by its tag.
 */
#include "engine/view/camera_projection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/runtime/runtime.h"
#include "engine/view/render_texture.h"
#include "engine/view/screen.h"

namespace engine {

namespace {

// The enabled cameras of one runtime.
struct CameraRegistry {
    std::vector<CameraProjection*> cameras;
};

// Keeps the perspective divide finite by moving depths near zero out to 1e-7 with their sign kept;
// 0 itself counts as positive.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-7f;
    if (std::abs(z) >= kTiny) return z;
    return z < 0.0f ? -kTiny : kTiny;
}

}  // namespace

CameraProjection* CameraProjection::Main(Runtime& runtime) {
    // Find leaves a runtime that has no registry as it is. Among several tagged cameras, the one
    // enabled earliest wins.
    auto* registry = runtime.Find<CameraRegistry>();
    if (!registry) return nullptr;
    for (CameraProjection* camera : registry->cameras) {
        if (camera->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

const std::vector<CameraProjection*>& CameraProjection::Enabled(Runtime& runtime) {
    return runtime.Get<CameraRegistry>().cameras;
}

void CameraProjection::OnEnable() { GetRuntime().Get<CameraRegistry>().cameras.push_back(this); }

void CameraProjection::OnDisable() {
    if (auto* registry = GetRuntime().Find<CameraRegistry>()) std::erase(registry->cameras, this);
}

void CameraProjection::SetFieldOfView(float degrees) {
    // NaN would pass through the clamp, hence the finite test. The upper limit stays below 180
    // degrees, where the tangent of half the angle has no finite value.
    if (std::isfinite(degrees)) fieldOfView_ = std::clamp(degrees, 0.00001f, 179.0f);
}

void CameraProjection::SetOrthographicSize(float size) {
    // Zero would give empty half extents, by which WorldToViewportPoint divides.
    if (std::isfinite(size) && size != 0.0f) orthographicSize_ = size;
}

void CameraProjection::SetClipPlanes(float nearPlane, float farPlane) {
    if (!std::isfinite(nearPlane) || !std::isfinite(farPlane)) return;
    near_ = std::max(nearPlane, 0.01f);
    // Measured from the near plane after its own limit, so far always ends up beyond near: (0, 0)
    // becomes 0.01 and 0.02.
    far_ = std::max(farPlane, near_ + 0.01f);
}

void CameraProjection::SetRect(const Vec4& rect) {
    // Clipped to the screen, like a viewport.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    // A rectangle with no area on the screen leaves the old one in place, as does NaN thanks to
    // the negated comparisons. One partly outside is cut: (-0.5, 0, 1, 1) becomes (0, 0, 0.5, 1).
    if (!(x1 > x0) || !(y1 > y0)) return;
    rect_ = {x0, y0, x1 - x0, y1 - y0};
}

Vec4 CameraProjection::PixelRect() const {
    float w = 0.0f;
    float h = 0.0f;
    if (targetTexture_) {
        w = static_cast<float>(targetTexture_->Width());
        h = static_cast<float>(targetTexture_->Height());
    } else {
        const Screen& screen = Screen::Of(GetRuntime());
        w = static_cast<float>(screen.Width());
        h = static_cast<float>(screen.Height());
    }
    return {rect_.x * w, rect_.y * h, rect_.z * w, rect_.w * h};
}

float CameraProjection::Aspect() const {
    const Vec4 pixels = PixelRect();
    return pixels.z / pixels.w;
}

Vec2 CameraProjection::HalfExtents() const {
    // For an orthographic camera this is in world units at any depth; for a perspective one it is
    // the half height at depth 1, which callers multiply by the depth.
    const float halfHeight = orthographic_ ? orthographicSize_ : std::tan(glm::radians(fieldOfView_) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

Mat4 CameraProjection::ProjectionMatrix() const {
    if (orthographic_) {
        const Vec2 half = HalfExtents();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, near_, far_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

Mat4 CameraProjection::CameraToWorldMatrix() const {
    // The scale is fixed at 1, so scaling the camera's object does not distort the view, in step
    // with WorldToViewportPoint, which uses position and rotation alone.
    return TRS(GetTransform()->Position(), GetTransform()->Rotation(), Vec3(1.0f));
}

Mat4 CameraProjection::WorldToCameraMatrix() const { return glm::inverse(CameraToWorldMatrix()); }

Vec3 CameraProjection::WorldToViewportPoint(const Vec3& world) const {
    const Transform* t = GetTransform();
    const Vec3 view = glm::inverse(t->Rotation()) * (world - t->Position());
    const Vec2 half = HalfExtents();
    Vec2 ndc;
    if (orthographic_) {
        ndc = Vec2(view.x, view.y) / half;
    } else {
        ndc = Vec2(view.x, view.y) / (half * SafeDepth(view.z));
    }
    // z is the distance along the view direction in world units, not a normalised depth;
    // ViewportToWorldPoint needs it to find the way back.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vec3 CameraProjection::ViewportToWorldPoint(const Vec3& viewport) const {
    const Vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    const Vec2 half = HalfExtents();
    // Undoes the divide by depth. In perspective, a z of 0 gives the camera's own position
    // whatever x and y are.
    const Vec2 plane = orthographic_ ? ndc * half : ndc * half * viewport.z;
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * Vec3(plane, viewport.z);
}

Vec3 CameraProjection::ScreenToViewportPoint(const Vec3& screen) const {
    const Vec4 pixels = PixelRect();
    return {(screen.x - pixels.x) / pixels.z, (screen.y - pixels.y) / pixels.w, screen.z};
}

Vec3 CameraProjection::ViewportToScreenPoint(const Vec3& viewport) const {
    const Vec4 pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.z, pixels.y + viewport.y * pixels.w, viewport.z};
}

Vec3 CameraProjection::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 CameraProjection::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray CameraProjection::ViewportPointToRay(const Vec3& viewport) const {
    // Rays start on the near plane, not at the camera. Orthographic rays all run along the
    // camera's forward direction, while perspective ones spread out from its position.
    const Vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    if (orthographic_) return Ray(onNear, GetTransform()->Forward());
    return Ray(onNear, onNear - GetTransform()->Position());
}

Ray CameraProjection::ScreenPointToRay(const Vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
