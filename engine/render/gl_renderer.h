// Draws what a camera sees with OpenGL 3.3 core into a framebuffer of the current context.
// Every renderer draws with one lit shader that reads these material properties:
//   colour "colour" (else "primaryColour", a body's; white when neither is set), "secondaryColour" (black),
//   "emission" (none); textures "mainTexture" (multiplies the colour) and "pattern" (its brightness blends
//   from the colour to the secondary colour), each with its scale and offset; floats "shine" and "metallic"
//   (0..1).
// Uploaded meshes and textures are kept between frames and dropped when unused for a while.
// A frame is prepared once for all its cameras (skinned meshes baked, the interface's draw list
// taken) and then drawn by each camera. The interface is drawn by its UiRenderer: world-space
// canvases with each camera, overlay canvases when asked, over the whole screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Camera;
class Light;
class Mesh;
class Renderer;
class Texture2D;
class UiRenderer;
struct RenderSettings;

struct MaterialProperty {
    static constexpr const char* kColour = "colour";
    static constexpr const char* kPrimaryColour = "primaryColour";
    static constexpr const char* kSecondaryColour = "secondaryColour";
    static constexpr const char* kEmission = "emission";
    static constexpr const char* kMainTexture = "mainTexture";
    static constexpr const char* kPattern = "pattern";
    static constexpr const char* kShine = "shine";
    static constexpr const char* kMetallic = "metallic";
};

struct DrawTarget {
    unsigned framebuffer = 0;
    int width = 0;
    int height = 0;
};

// A renderer with the mesh it draws this frame (a skinned one's bake, made once for all cameras).
struct DrawnMesh {
    Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    std::uint64_t uploadKey = 0;
    int layer = 0;
};

// What the cameras of one frame share; valid while the objects it names are untouched.
struct FrameDraw {
    std::vector<DrawnMesh> meshes;  // in the order their renderers came on
    std::vector<Light*> lights;     // in the order they came on
    UiDrawList ui;
    int bakedMeshes = 0;
};

class GlRenderer {
public:
    static constexpr int kMaxLights = 8;
    // Draws after which an unused upload is dropped.
    static constexpr std::uint64_t kEvictAfterDraws = 600;

    // Needs a current OpenGL 3.3 core context; Ok() tells whether the shaders built.
    GlRenderer();
    // Needs the same context current.
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Ok() const { return ok_; }

    // The frame's renderers on layers in `layerMask` with the meshes they draw, skinned ones baked
    // now; `renderers` and `lights` are the ones on, in the order they came on.
    FrameDraw PrepareFrame(const std::vector<Renderer*>& renderers, std::vector<Light*> lights,
                           std::uint32_t layerMask, UiDrawList ui);
    // Clears by the camera's flags and draws every renderer of the frame that the camera's culling
    // mask takes, lit by the lights whose masks take the renderer's layer, then the world-space
    // canvases on those layers. Gives the number of renderers drawn.
    int DrawCamera(const Camera& camera, const DrawTarget& target, const FrameDraw& frame,
                   const RenderSettings& settings);
    // Draws the frame's overlay canvases over the whole target (clearing it to black first when
    // `clear`, for a screen no camera drew).
    void DrawOverlays(const DrawTarget& target, const FrameDraw& frame, bool clear);
    // The font the interface's texts use; see UiRenderer.
    void SetFontPath(std::filesystem::path path);

    // Uploads a texture when it changed and binds it to the active unit; its GL name.
    unsigned BindTexture(const Texture2D& texture) { return Upload(texture); }

    // A framebuffer with a colour texture and the given depth, kept for reuse.
    DrawTarget TextureTarget(int width, int height, int depthBits);
    // Puts an image (RGBA, rows from the bottom) into a target's colour, for cameras that do not clear.
    void WriteColour(const DrawTarget& target, const std::vector<std::uint8_t>& pixels);
    // Blocks until the context has done all it was given.
    void Finish();
    // The target's colour as RGBA, rows from the bottom.
    std::vector<std::uint8_t> ReadColour(const DrawTarget& target);

private:
    struct GpuMesh;
    struct GpuTexture;
    struct GpuTarget;
    struct LitProgram;
    struct SkyProgram;

    const GpuMesh* Upload(const Mesh& mesh, std::uint64_t key);
    unsigned Upload(const Texture2D& texture);
    void Evict();

    // The steps of DrawCamera.
    void ClearView(const Camera& camera, const DrawTarget& target, const RenderSettings& settings,
                   const Mat4& viewProjection);
    void CullFor(const Camera& camera, const FrameDraw& frame);
    void SetUpCamera(const Camera& camera, const RenderSettings& settings, const Mat4& viewProjection);
    void SetUpLights(const std::vector<Light*>& lights, int layer);
    void DrawRenderers(const FrameDraw& frame);
    void DrawSubmeshes(const Renderer& renderer, const GpuMesh& gpu);

    bool ok_ = false;
    std::unique_ptr<LitProgram> lit_;
    std::unique_ptr<SkyProgram> sky_;
    std::unique_ptr<UiRenderer> ui_;
    unsigned emptyVertexArray_ = 0;
    std::uint64_t drawCount_ = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::map<std::tuple<int, int, int>, std::unique_ptr<GpuTarget>> targets_;
    // CPU bakes of skinned renderers, by renderer.
    std::unordered_map<std::uint64_t, std::unique_ptr<Mesh>> bakes_;
    std::unordered_map<std::uint64_t, std::uint64_t> bakeUse_;
    // What the camera being drawn sees, by index into the frame's meshes (kept to reuse its memory).
    std::vector<std::size_t> visible_;
};

}  // namespace engine
