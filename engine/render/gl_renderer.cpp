/*
 * Uploads meshes and textures to OpenGL on demand and draws a frame's renderers with one lit
 * program, over an optional sky gradient. PrepareFrame settles which mesh and upload key a
 * renderer uses; DrawCamera then clears, culls, sets up the camera, draws and evicts. That order
 * matters: visible_ holds indices into the frame being drawn, and the light, object and material
 * uniforms go to the program that SetUpCamera left in use. drawCount_ serves as the clock:
 * uploads, targets and bakes are stamped with it when used, and Evict drops those whose stamp is
 * too old.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/ui_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/view/texture.h"

namespace engine {

namespace {

// Attribute locations 0 to 3 must keep the order and sizes that Upload(Mesh) gives its interleaved
// data. The normal leaves here at any length; the fragment shader normalises it.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProjection * world;
}
)";

// kMaxLights must equal GlRenderer::kMaxLights, since SetUpLights sends that many entries. A light
// vector with w 0 is a direction, otherwise a position; the colour's w is the range. Fading
// reaches zero at the range: at distance 5 of range 10, x is 1 - 25/100 = 0.75 and fade 0.5625.
// Shine runs the exponent from 2 to 2048 and also scales the highlight, so shine 0 shows none. A
// zero normal, which Upload(Mesh) writes for a mesh without normals, is replaced by the direction
// to the camera.
constexpr const char* kLitFragment = R"(#version 330 core
const int kMaxLights = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform vec4 uColour;
uniform vec4 uSecondaryColour;
uniform vec3 uEmission;
uniform sampler2D uMainTexture;
uniform int uHasMainTexture;
uniform vec4 uMainTransform;
uniform sampler2D uPattern;
uniform int uHasPattern;
uniform vec4 uPatternTransform;
uniform float uShine;
uniform float uMetallic;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform int uOrthographic;
uniform vec3 uCameraForward;
uniform int uLightCount;
uniform vec4 uLightVector[kMaxLights];
uniform vec4 uLightColour[kMaxLights];
void main() {
    vec4 albedo = uColour * vColour;
    if (uHasMainTexture != 0) albedo *= texture(uMainTexture, vUv * uMainTransform.xy + uMainTransform.zw);
    if (uHasPattern != 0) {
        vec4 p = texture(uPattern, vUv * uPatternTransform.xy + uPatternTransform.zw);
        float mark = dot(p.rgb, vec3(0.299, 0.587, 0.114)) * p.a;
        albedo.rgb = mix(albedo.rgb, uSecondaryColour.rgb * vColour.rgb, mark);
    }
    vec3 toCamera = uOrthographic != 0 ? -uCameraForward : normalize(uCameraPosition - vWorld);
    vec3 n = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : toCamera;
    // Both sides of a surface are drawn; the side in view is lit.
    if (dot(n, toCamera) < 0.0) n = -n;
    vec3 diffuse = albedo.rgb * (1.0 - uMetallic);
    vec3 specular = mix(vec3(0.04), albedo.rgb, uMetallic);
    float power = exp2(1.0 + uShine * 10.0);
    vec3 colour = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * albedo.rgb;
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l;
        float fade = 1.0;
        if (uLightVector[i].w == 0.0) {
            l = -uLightVector[i].xyz;
        } else {
            vec3 d = uLightVector[i].xyz - vWorld;
            float distance = length(d);
            l = d / max(distance, 1e-6);
            float range = max(uLightColour[i].w, 1e-6);
            float x = clamp(1.0 - (distance * distance) / (range * range), 0.0, 1.0);
            fade = x * x;
        }
        float facing = max(dot(n, l), 0.0);
        vec3 h = normalize(l + toCamera);
        float highlight = pow(max(dot(n, h), 0.0), power) * uShine;
        colour += uLightColour[i].rgb * fade * facing * (diffuse + specular * highlight);
    }
    fragColour = vec4(colour + uEmission, albedo.a);
}
)";

// Makes one triangle from the vertex number alone: (-1,-1), (3,-1) and (-1,3), which covers the
// whole -1..1 square. It therefore needs no vertex buffer, just a draw of three vertices.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the difference as the view ray, which
// works for perspective and orthographic cameras alike. The two colours blend within 0.05 of the
// horizon; a level ray, y 0, gets half of each.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColour;
uniform mat4 uInverseViewProjection;
uniform vec4 uSky;
uniform vec4 uGround;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    fragColour = mix(uGround, uSky, smoothstep(-0.05, 0.05, direction.y));
}
)";

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Whether a skinned renderer's mesh changes shape (bones with weights, or blend shapes), so that
// it is drawn from a bake.
bool Deforms(const SkinnedMeshRenderer& skinned) {
    // Dereferenced unchecked, so the caller must have made sure that there is a shared mesh.
    const Mesh& source = *skinned.SharedMesh();
    return (!source.BoneWeights().empty() && !skinned.Bones().empty()) || source.BlendShapeCount() > 0;
}

}  // namespace

// The lit program and where its uniforms are, looked up once when it is built.
struct GlRenderer::LitProgram {
    GLuint id = 0;
    // GL ignores a uniform set at location -1, so a name that the linked program lacks does no
    // harm.
    GLint model = -1;
    GLint viewProjection = -1;
    GLint normalMatrix = -1;
    GLint colour = -1;
    GLint secondaryColour = -1;
    GLint emission = -1;
    GLint mainTexture = -1;
    GLint hasMainTexture = -1;
    GLint mainTransform = -1;
    GLint pattern = -1;
    GLint hasPattern = -1;
    GLint patternTransform = -1;
    GLint shine = -1;
    GLint metallic = -1;
    GLint ambientSky = -1;
    GLint ambientGround = -1;
    GLint cameraPosition = -1;
    GLint orthographic = -1;
    GLint cameraForward = -1;
    GLint lightCount = -1;
    GLint lightVector = -1;
    GLint lightColour = -1;

    // Null when the program did not build, which BuildGlProgram has already logged; the
    // constructor turns it into ok_.
    static std::unique_ptr<LitProgram> Build() {
        const GLuint id = BuildGlProgram(kLitVertex, kLitFragment, "Lit");
        if (!id) return nullptr;
        auto p = std::make_unique<LitProgram>();
        p->id = id;
        const auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
        p->model = at("uModel");
        p->viewProjection = at("uViewProjection");
        p->normalMatrix = at("uNormalMatrix");
        p->colour = at("uColour");
        p->secondaryColour = at("uSecondaryColour");
        p->emission = at("uEmission");
        p->mainTexture = at("uMainTexture");
        p->hasMainTexture = at("uHasMainTexture");
        p->mainTransform = at("uMainTransform");
        p->pattern = at("uPattern");
        p->hasPattern = at("uHasPattern");
        p->patternTransform = at("uPatternTransform");
        p->shine = at("uShine");
        p->metallic = at("uMetallic");
        p->ambientSky = at("uAmbientSky");
        p->ambientGround = at("uAmbientGround");
        p->cameraPosition = at("uCameraPosition");
        p->orthographic = at("uOrthographic");
        p->cameraForward = at("uCameraForward");
        p->lightCount = at("uLightCount");
        p->lightVector = at("uLightVector");
        p->lightColour = at("uLightColour");
        return p;
    }
};

// Like LitProgram, this does not delete its program when destroyed; the renderer's destructor does
// that.
struct GlRenderer::SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection = -1;
    GLint sky = -1;
    GLint ground = -1;

    static std::unique_ptr<SkyProgram> Build() {
        const GLuint id = BuildGlProgram(kSkyVertex, kSkyFragment, "Sky");
        if (!id) return nullptr;
        auto p = std::make_unique<SkyProgram>();
        p->id = id;
        p->inverseViewProjection = glGetUniformLocation(id, "uInverseViewProjection");
        p->sky = glGetUniformLocation(id, "uSky");
        p->ground = glGetUniformLocation(id, "uGround");
        return p;
    }
};

// Owns its GL names, so it must be destroyed with the context current. It lives behind a
// unique_ptr, because a copy would delete the same names twice.
struct GlRenderer::GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    // Starts at the largest value so that the first comparison with a mesh's version fails and the
    // buffers get filled.
    std::uint64_t version = ~std::uint64_t{0};
    // drawCount_ at the last use, which Evict measures age from.
    std::uint64_t lastUsed = 0;
    // Per submesh: first index and index count.
    std::vector<std::pair<std::size_t, std::size_t>> submeshes;

    ~GpuMesh() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteVertexArrays(1, &vertexArray);
    }
};

// One texture's GL name, with the same ownership, version and age rules as GpuMesh.
struct GlRenderer::GpuTexture {
    GLuint id = 0;
    std::uint64_t version = ~std::uint64_t{0};
    std::uint64_t lastUsed = 0;
    ~GpuTexture() { glDeleteTextures(1, &id); }
};

struct GlRenderer::GpuTarget {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    // Stays 0 for a target requested with no depth bits.
    GLuint depth = 0;
    std::uint64_t lastUsed = 0;
    ~GpuTarget() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

// Both programs are built even if the first fails, so one run logs the errors of both. ok_ speaks
// for these two programs only, not for the interface's renderer.
GlRenderer::GlRenderer() {
    lit_ = LitProgram::Build();
    sky_ = SkyProgram::Build();
    glGenVertexArrays(1, &emptyVertexArray_);
    ui_ = std::make_unique<UiRenderer>(*this);
    ok_ = lit_ && sky_;
}

GlRenderer::~GlRenderer() {
    // The interface's renderer was built on this object, so it goes first, while the uploads and
    // programs still exist.
    ui_.reset();
    meshes_.clear();
    textures_.clear();
    targets_.clear();
    if (lit_) glDeleteProgram(lit_->id);
    if (sky_) glDeleteProgram(sky_->id);
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

// Finds or makes the GPU copy stored under key and refills it only when the mesh's version differs
// from the uploaded one. Renderers that share a mesh pass the same key and so share one copy. The
// pointer stays good while the map grows, since the map holds unique_ptrs, but not past an Evict
// that drops the entry.
const GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh, std::uint64_t key) {
    auto& slot = meshes_[key];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vertexArray);
        glGenBuffers(1, &slot->vertices);
        glGenBuffers(1, &slot->indices);
    }
    GpuMesh& gpu = *slot;
    // Stamped before the early return, so a mesh that does not change still counts as used.
    gpu.lastUsed = drawCount_;
    if (gpu.version == mesh.Version()) return &gpu;
    gpu.version = mesh.Version();

    // Interleaved: position 3, normal 3, uv 2, colour 4.
    constexpr int kStride = 12;
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UV(0);
    const auto& colours = mesh.Colors();
    std::vector<float> data(positions.size() * kStride);
    for (std::size_t v = 0; v < positions.size(); ++v) {
        // Vertex 2, for example, starts at float 24.
        float* out = &data[v * kStride];
        out[0] = positions[v].x;
        out[1] = positions[v].y;
        out[2] = positions[v].z;
        // Attribute lists may be shorter than the positions. The gaps get a zero normal, which the
        // shader takes as facing the camera, a zero uv, and white, which leaves the material's
        // colour as it is.
        const Vec3 n = v < normals.size() ? normals[v] : Vec3(0.0f);
        out[3] = n.x;
        out[4] = n.y;
        out[5] = n.z;
        const Vec2 uv = v < uvs.size() ? uvs[v] : Vec2(0.0f);
        out[6] = uv.x;
        out[7] = uv.y;
        const Color c = v < colours.size() ? colours[v] : Color::White();
        out[8] = c.r;
        out[9] = c.g;
        out[10] = c.b;
        out[11] = c.a;
    }
    std::vector<std::uint32_t> indices;
    gpu.submeshes.clear();
    // All submeshes go into one index buffer, remembered as ranges: with 6 and then 3 indices they
    // are (0, 6) and (6, 3). Indices are copied unchanged, so they count from the mesh's first
    // vertex, not the submesh's. Empty submeshes keep their entry, because the position in this
    // list selects the material.
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& triangles = mesh.GetTriangles(s);
        gpu.submeshes.emplace_back(indices.size(), triangles.size());
        indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
    // Must be bound before the index buffer, as the vertex array records that binding and the
    // attribute layout set below.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_DYNAMIC_DRAW);
    const auto stride = static_cast<GLsizei>(kStride * sizeof(float));
    const std::array<int, 4> sizes{3, 3, 2, 4};
    std::size_t offset = 0;
    // The offsets come out as 0, 3, 6 and 8 floats, that is 0, 12, 24 and 32 bytes in a stride of
    // 48.
    for (GLuint a = 0; a < sizes.size(); ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));  // NOLINT
        offset += static_cast<std::size_t>(sizes[a]);
    }
    // Unbound so that a later index buffer binding does not change this mesh's vertex array.
    glBindVertexArray(0);
    return &gpu;
}

// Leaves the texture bound to the active unit whether or not anything was uploaded, so callers
// choose the unit first. Pixels are sent again only when the texture's version changed.
unsigned GlRenderer::Upload(const Texture2D& texture) {
    auto& slot = textures_[texture.InstanceId()];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->id);
    }
    GpuTexture& gpu = *slot;
    gpu.lastUsed = drawCount_;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    if (gpu.version != texture.Version()) {
        gpu.version = texture.Version();
        // Rows are read without padding, whatever alignment was set before.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.RawData().data());
        // The minifying filter below reads the mipmaps, so they are made again whenever the pixels
        // change.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Set outside the version check, so a new wrap mode takes effect without new pixels. Modes
    // other than Clamp repeat.
    const GLint wrap = texture.WrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.id;
}

// Targets are shared by size and depth: asking again with the same three values gives the same
// framebuffer, still holding what was last drawn there. The result carries only a GL name and does
// not keep the target alive, so ask again for each use, which also renews its stamp.
DrawTarget GlRenderer::TextureTarget(int width, int height, int depthBits) {
    auto& slot = targets_[{width, height, depthBits}];
    if (!slot) {
        slot = std::make_unique<GpuTarget>();
        glGenFramebuffers(1, &slot->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, slot->framebuffer);
        glGenTextures(1, &slot->colour);
        glBindTexture(GL_TEXTURE_2D, slot->colour);
        // Only reserves storage; the contents are undefined until cleared, drawn or written.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter would need mipmaps, which this texture does not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot->colour, 0);
        // 1 to 16 bits give a 16-bit depth buffer and more give 24. The key keeps the number asked
        // for, so 24 and 32 make two targets of the same format.
        if (depthBits > 0) {
            glGenRenderbuffers(1, &slot->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, slot->depth);
            glRenderbufferStorage(
                GL_RENDERBUFFER, depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, slot->depth);
        }
    }
    slot->lastUsed = drawCount_;
    return {slot->framebuffer, width, height};
}

// A DrawTarget does not name its colour texture, so the texture is looked up by framebuffer; one
// that TextureTarget did not make is left unchanged. The pixels must hold width * height * 4
// bytes.
void GlRenderer::WriteColour(const DrawTarget& target, const std::vector<std::uint8_t>& pixels) {
    for (const auto& [size, gpu] : targets_) {
        if (gpu->framebuffer != target.framebuffer) continue;
        glBindTexture(GL_TEXTURE_2D, gpu->colour);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
        return;
    }
}

std::vector<std::uint8_t> GlRenderer::ReadColour(const DrawTarget& target) {
    // Widened before multiplying, so that a large target does not overflow int. A 4 by 2 target
    // takes 32 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(target.width) *
                                     static_cast<std::size_t>(target.height) * 4u);
    // Binds for reading only, so the framebuffer bound for drawing stays in place.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void GlRenderer::Finish() { glFinish(); }

// Age counts DrawCamera calls, not frames: with two cameras a frame, 600 draws are 300 frames. At
// draw 1000 an entry last used at 400 is kept and one used at 399 is dropped. Stamps are never
// ahead of drawCount_, so the unsigned subtraction does not wrap.
void GlRenderer::Evict() {
    const auto stale = [this](std::uint64_t lastUsed) { return drawCount_ - lastUsed > kEvictAfterDraws; };
    std::erase_if(meshes_, [&](const auto& e) { return stale(e.second->lastUsed); });
    std::erase_if(textures_, [&](const auto& e) { return stale(e.second->lastUsed); });
    std::erase_if(targets_, [&](const auto& e) { return stale(e.second->lastUsed); });
    // Bakes are stamped only in PrepareFrame, and a FrameDraw points at them, so a prepared frame
    // is meant to be drawn soon, not stored. bakeUse_ is trimmed afterwards because this test
    // reads it.
    std::erase_if(bakes_, [&](const auto& e) { return stale(bakeUse_[e.first]); });
    std::erase_if(bakeUse_, [&](const auto& e) { return !bakes_.contains(e.first); });
}

// Chooses the mesh each renderer draws and bakes the deforming ones once, so that several cameras
// can draw the result. The frame holds plain pointers and owns neither renderers, lights nor
// meshes.
FrameDraw GlRenderer::PrepareFrame(const std::vector<Renderer*>& renderers, std::vector<Light*> lights,
                                   std::uint32_t layerMask, UiDrawList ui) {
    FrameDraw frame;
    frame.lights = std::move(lights);
    frame.ui = std::move(ui);
    frame.meshes.reserve(renderers.size());
    for (Renderer* renderer : renderers) {
        // A renderer whose destruction is pending is no longer drawn.
        if (renderer->IsPendingDestroy()) continue;
        const int layer = renderer->GetGameObject()->Layer();
        if (!InLayerMask(layerMask, layer)) continue;
        const Mesh* mesh = nullptr;
        std::uint64_t key = 0;
        if (dynamic_cast<MeshRenderer*>(renderer)) {
            auto* filter = renderer->GetComponent<MeshFilter>();
            if (!filter || !filter->SharedMesh()) continue;
            mesh = filter->SharedMesh().get();
            key = mesh->InstanceId();
        } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
            if (!skinned->SharedMesh()) continue;
            if (Deforms(*skinned)) {
                // Bakes are kept by renderer, not by source mesh, since two renderers sharing a
                // mesh can have different poses. Reusing the Mesh object also lets its upload be
                // refilled rather than made anew each frame.
                auto& bake = bakes_[renderer->InstanceId()];
                if (!bake) bake = std::make_unique<Mesh>("Bake");
                bakeUse_[renderer->InstanceId()] = drawCount_;
                skinned->BakeMesh(*bake);
                ++frame.bakedMeshes;
                mesh = bake.get();
                key = bake->InstanceId();
            } else {
                // With nothing to deform, the source mesh is drawn directly and shares its upload
                // with other users.
                mesh = skinned->SharedMesh().get();
                key = mesh->InstanceId();
            }
        } else {
            continue;
        }
        // Checked after baking, so an empty bake is left out though bakedMeshes has counted it.
        if (mesh->VertexCount() == 0) continue;
        frame.meshes.push_back({renderer, mesh, key, layer});
    }
    return frame;
}

int GlRenderer::DrawCamera(const Camera& camera, const DrawTarget& target, const FrameDraw& frame,
                           const RenderSettings& settings) {
    if (!ok_) return 0;
    // Advanced before anything is used, so that what this draw touches carries the newest stamp
    // and the Evict at its end keeps it.
    ++drawCount_;
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    ClearView(camera, target, settings, viewProjection);
    CullFor(camera, frame);
    SetUpCamera(camera, settings, viewProjection);
    DrawRenderers(frame);
    // Comes after the renderers, so their colour and depth are already in the target.
    ui_->DrawWorldSpace(frame.ui.items, camera.CullingMask(), viewProjection);
    // ClearView turned it on; left on, it would crop later clears and draws to this camera's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    Evict();
    return static_cast<int>(visible_.size());
}

// Limits drawing to the camera's part of the target, clears it as the flags ask, and leaves the
// depth state that the renderers need. The rectangle is in fractions: (0.5, 0, 0.5, 1) on an 800
// by 600 target gives x 400, y 0, width 400, height 600.
void GlRenderer::ClearView(const Camera& camera, const DrawTarget& target, const RenderSettings& settings,
                           const Mat4& viewProjection) {
    const Vec4 rect = camera.Rect();
    const auto x = static_cast<GLint>(std::lround(rect.x * static_cast<float>(target.width)));
    const auto y = static_cast<GLint>(std::lround(rect.y * static_cast<float>(target.height)));
    const auto w = static_cast<GLsizei>(std::lround(rect.z * static_cast<float>(target.width)));
    const auto h = static_cast<GLsizei>(std::lround(rect.w * static_cast<float>(target.height)));
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, which keeps the clear off other cameras'
    // parts.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDisable(GL_BLEND);
    // Back faces are kept because the lit shader turns the normal towards the viewer.
    glDisable(GL_CULL_FACE);
    // Must precede the clear, since glClear leaves depth alone while depth writes are off.
    glDepthMask(GL_TRUE);

    const Color background = camera.BackgroundColor();
    switch (camera.ClearFlags()) {
        // The skybox mode clears too: it resets depth, and the background colour remains if the
        // settings have no skybox.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(background.r, background.g, background.b, background.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    if (camera.ClearFlags() == CameraClearFlags::Skybox && settings.skybox) {
        // With the test off no depth is written either, so the sky hides nothing drawn after it.
        glDisable(GL_DEPTH_TEST);
        glUseProgram(sky_->id);
        const Mat4 inverse = glm::inverse(viewProjection);
        glUniformMatrix4fv(sky_->inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
        const Color sky = settings.skybox->GetColor(RenderSettings::kSkyColour);
        const Color ground = settings.skybox->GetColor(RenderSettings::kGroundColour);
        glUniform4f(sky_->sky, sky.r, sky.g, sky.b, 1.0f);
        glUniform4f(sky_->ground, ground.r, ground.g, ground.b, 1.0f);
        // The core profile refuses to draw without a vertex array bound, even when the shader
        // reads no attributes.
        glBindVertexArray(emptyVertexArray_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

// Selects by layer alone, with no test against the view volume, and keeps the frame's order. The
// indices hold only for this frame and camera.
void GlRenderer::CullFor(const Camera& camera, const FrameDraw& frame) {
    visible_.clear();
    const std::uint32_t mask = camera.CullingMask();
    for (std::size_t i = 0; i < frame.meshes.size(); ++i) {
        if (InLayerMask(mask, frame.meshes[i].layer)) visible_.push_back(i);
    }
}

// Puts the lit program in use and sets what stays the same for the whole camera. It follows
// ClearView, which may have left the sky program in use.
void GlRenderer::SetUpCamera(const Camera& camera, const RenderSettings& settings,
                             const Mat4& viewProjection) {
    Vec3 ambientSky = Rgb(settings.ambientLight);
    // With equal sky and ground colours the shader's blend gives the same ambient light for any
    // normal.
    Vec3 ambientGround = ambientSky;
    if (settings.ambientMode == AmbientMode::Skybox && settings.skybox) {
        ambientSky = Rgb(settings.skybox->GetColor(RenderSettings::kSkyColour));
        ambientGround = Rgb(settings.skybox->GetColor(RenderSettings::kGroundColour));
    }
    const LitProgram& lit = *lit_;
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vec3 cameraPosition = camera.GetTransform()->Position();
    const Vec3 cameraForward = camera.GetTransform()->Forward();
    glUniform3f(lit.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform3f(lit.cameraForward, cameraForward.x, cameraForward.y, cameraForward.z);
    glUniform1i(lit.orthographic, camera.Orthographic() ? 1 : 0);
    glUniform3f(lit.ambientSky, ambientSky.x, ambientSky.y, ambientSky.z);
    glUniform3f(lit.ambientGround, ambientGround.x, ambientGround.y, ambientGround.z);
    // These units must match the ones DrawSubmeshes passes to bindTexture.
    glUniform1i(lit.mainTexture, 0);
    glUniform1i(lit.pattern, 1);
}

// Takes the first eight lights that are on and whose mask includes the layer, in list order;
// further ones are ignored, without ranking by distance or brightness.
void GlRenderer::SetUpLights(const std::vector<Light*>& lights, int layer) {
    std::array<Vec4, kMaxLights> vectors{};
    std::array<Vec4, kMaxLights> colours{};
    int count = 0;
    for (Light* light : lights) {
        if (count == kMaxLights) break;
        if (!light->IsOn() || !InLayerMask(light->CullingMask(), layer)) continue;
        const Transform* t = light->GetTransform();
        // A directional light sends the way it shines, which the shader negates to point at the
        // light.
        vectors[static_cast<std::size_t>(count)] =
            light->Type() == LightType::Directional ? Vec4(t->Forward(), 0.0f) : Vec4(t->Position(), 1.0f);
        const Color c = light->GetColor();
        // Intensity is multiplied in here, and the range takes the place of the unused alpha.
        colours[static_cast<std::size_t>(count)] = Vec4(Rgb(c) * light->Intensity(), light->Range());
        ++count;
    }
    glUniform1i(lit_->lightCount, count);
    // The whole array is sent; entries past count are zero and the shader's loop does not reach
    // them.
    glUniform4fv(lit_->lightVector, kMaxLights, glm::value_ptr(vectors[0]));
    glUniform4fv(lit_->lightColour, kMaxLights, glm::value_ptr(colours[0]));
}

// Draws in list order without sorting, so layers 0, 1, 0 set the lights three times.
void GlRenderer::DrawRenderers(const FrameDraw& frame) {
    const LitProgram& lit = *lit_;
    bool lightsSet = false;
    int lastLayer = -1;
    for (const std::size_t index : visible_) {
        const DrawnMesh& drawn = frame.meshes[index];
        const GpuMesh* gpu = Upload(*drawn.mesh, drawn.uploadKey);
        // Renderers on one layer share their lights: set them again only when the layer changes.
        if (!lightsSet || drawn.layer != lastLayer) {
            SetUpLights(frame.lights, drawn.layer);
            lightsSet = true;
            lastLayer = drawn.layer;
        }
        const Mat4 model = drawn.renderer->GetTransform()->LocalToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scale:
        // stretching x by 2 multiplies the normal's x by 0.5, where the model matrix would double
        // it.
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
        glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        // Bound after Upload, which unbinds the vertex array whenever it refills a mesh.
        glBindVertexArray(gpu->vertexArray);
        DrawSubmeshes(*drawn.renderer, *gpu);
    }
    glBindVertexArray(0);
}

// Pairs submesh s with material slot s and draws it. Uniforms keep their values between draws, so
// colours, fractions and texture flags are set for each submesh drawn, even when its material is
// null.
void GlRenderer::DrawSubmeshes(const Renderer& renderer, const GpuMesh& gpu) {
    const LitProgram& lit = *lit_;
    const auto& materials = renderer.SharedMaterials();
    for (std::size_t s = 0; s < gpu.submeshes.size(); ++s) {
        const auto [first, count] = gpu.submeshes[s];
        if (count == 0) continue;
        // Submeshes past the material slots are not drawn; with no slots at all, plain white.
        if (s >= materials.size() && !materials.empty()) continue;
        const Material* material = s < materials.size() ? materials[s].get() : nullptr;
        Color colour = Color::White();
        if (material && material->HasColor(MaterialProperty::kColour)) {
            colour = material->GetColor(MaterialProperty::kColour);
        } else if (material && material->HasColor(MaterialProperty::kPrimaryColour)) {
            colour = material->GetColor(MaterialProperty::kPrimaryColour);
        }
        const Color secondary = material && material->HasColor(MaterialProperty::kSecondaryColour)
                                    ? material->GetColor(MaterialProperty::kSecondaryColour)
                                    : Color::Black();
        const Color emission = material ? material->GetColor(MaterialProperty::kEmission) : Color::Clear();
        glUniform4f(lit.colour, colour.r, colour.g, colour.b, colour.a);
        glUniform4f(lit.secondaryColour, secondary.r, secondary.g, secondary.b, secondary.a);
        glUniform3f(lit.emission, emission.r, emission.g, emission.b);
        // Clamped because the shader counts on 0 to 1: a metallic of 1.5 would make its diffuse
        // factor -0.5. No material gives 0.
        const auto fraction = [&](const char* property) {
            return material ? std::clamp(material->GetFloat(property), 0.0f, 1.0f) : 0.0f;
        };
        glUniform1f(lit.shine, fraction(MaterialProperty::kShine));
        glUniform1f(lit.metallic, fraction(MaterialProperty::kMetallic));
        const auto bindTexture = [&](const char* property, int unit, GLint has, GLint transform) {
            std::shared_ptr<Texture2D> texture = material ? material->GetTexture(property) : nullptr;
            // Set even without a texture, or the previous submesh's would still be sampled. The
            // transform can stay old then, as the shader reads it only when this flag is set.
            glUniform1i(has, texture ? 1 : 0);
            if (!texture) return;
            // The unit is chosen first because Upload binds to whichever is active.
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            Upload(*texture);
            const Vec2 scale = material->GetTextureScale(property);
            const Vec2 offset = material->GetTextureOffset(property);
            glUniform4f(transform, scale.x, scale.y, offset.x, offset.y);
        };
        bindTexture(MaterialProperty::kMainTexture, 0, lit.hasMainTexture, lit.mainTransform);
        bindTexture(MaterialProperty::kPattern, 1, lit.hasPattern, lit.patternTransform);
        // Code that later binds a texture without choosing a unit gets unit 0.
        glActiveTexture(GL_TEXTURE0);
        // With an index buffer bound, the last argument is a byte offset: first 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));  // NOLINT
    }
}

// Does not advance drawCount_, so textures uploaded here carry the stamp of the latest camera
// draw.
void GlRenderer::DrawOverlays(const DrawTarget& target, const FrameDraw& frame, bool clear) {
    if (!ok_) return;
    if (clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        // The clear has to reach the whole target, and glClear would otherwise stop at a scissor
        // rectangle still in force.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ui_->DrawOverlays(frame.ui.items, target);
}

void GlRenderer::SetFontPath(std::filesystem::path path) { ui_->SetFontPath(std::move(path)); }

}  // namespace engine
