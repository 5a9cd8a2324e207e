// How a camera projects the world onto (a part of) its target, and the conversions between world,
// viewport (0..1 from the bottom left) and screen points (pixels from the bottom left). Left-handed,
// looking along its forward (+Z); the z of a screen or viewport point is the distance in front of
// the camera. The interface aims pointer rays with it; Camera (engine/render) adds how it draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/scene/behaviour.h"

namespace engine {

class RenderTexture;
class Runtime;

class CameraProjection : public Behaviour {
public:
    // The tag that makes a camera the main one.
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    // The first enabled camera tagged as main, or null.
    static CameraProjection* Main(Runtime& runtime);
    // Enabled cameras, in the order they were enabled.
    static const std::vector<CameraProjection*>& Enabled(Runtime& runtime);

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Vertical field of view in degrees, kept within [0.00001, 179].
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    // Half the view's height in world units, for orthographic cameras.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);
    float NearClipPlane() const { return near_; }
    float FarClipPlane() const { return far_; }
    // Near is kept above zero and far beyond near.
    void SetClipPlanes(float nearPlane, float farPlane);
    void SetNearClipPlane(float nearPlane) { SetClipPlanes(nearPlane, far_); }
    void SetFarClipPlane(float farPlane) { SetClipPlanes(near_, farPlane); }
    // The layers it sees.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    // Where it draws: a render texture, or the screen when null. Sizes and aspect follow the target.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    // The part of the screen it draws to, in viewport units: x, y, width, height.
    Vec4 Rect() const { return rect_; }
    void SetRect(const Vec4& rect);
    // Rect() in pixels of its target (the runtime's screen, or its render texture).
    Vec4 PixelRect() const;
    float PixelWidth() const { return PixelRect().z; }
    float PixelHeight() const { return PixelRect().w; }
    float Aspect() const;

    Mat4 ProjectionMatrix() const;
    Mat4 WorldToCameraMatrix() const;
    Mat4 CameraToWorldMatrix() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0.0f)); }

protected:
    CameraProjection() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The view's half extents at one unit in front of the camera (perspective) or in world
    // units (orthographic).
    Vec2 HalfExtents() const;

    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    Vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace engine
