// Draws what a camera sees with OpenGL 3.3 core into a framebuffer of the current context.
// Every renderer draws with one lit shader that reads these material properties:
//   colour "colour" (else "primaryColour", a body's; white when neither is set), "secondaryColour" (black),
//   "emission" (none); textures "mainTexture" (multiplies the colour) and "pattern" (its brightness blends
//   from the colour to the secondary colour), each with its scale and offset; floats "shine" and "metallic"
//   (0..1).
// Uploaded meshes and textures are kept between frames and dropped when unused for a while.
// The interface is drawn by its UiRenderer: world-space canvases with each camera, overlay
// canvases when asked, over the whole screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Mesh;
class Runtime;
class Texture2D;
class UiRenderer;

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

    // Clears by the camera's flags and draws every renderer of the runtime's loaded scenes that the
    // camera's culling mask takes, lit by the lights whose masks take the renderer's layer, then
    // the world-space canvases on those layers.
    void DrawCamera(const Camera& camera, const DrawTarget& target, Runtime& runtime);
    // Draws the runtime's overlay canvases over the whole target (clearing it to black first when
    // `clear`, for a screen no camera drew).
    void DrawOverlays(const DrawTarget& target, Runtime& runtime, bool clear);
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
    struct Program;

    const GpuMesh* Upload(const Mesh& mesh, std::uint64_t key);
    unsigned Upload(const Texture2D& texture);
    void Evict();

    bool ok_ = false;
    std::unique_ptr<Program> lit_;
    std::unique_ptr<Program> sky_;
    std::unique_ptr<UiRenderer> ui_;
    unsigned emptyVertexArray_ = 0;
    std::uint64_t drawCount_ = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::map<std::tuple<int, int, int>, std::unique_ptr<GpuTarget>> targets_;
    // CPU bakes of skinned renderers, by renderer.
    std::unordered_map<std::uint64_t, std::unique_ptr<Mesh>> bakes_;
    std::unordered_map<std::uint64_t, std::uint64_t> bakeUse_;
};

}  // namespace engine
