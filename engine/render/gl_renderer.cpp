#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/gl_program.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/ui_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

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

constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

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

struct Collected {
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
};

void CollectFrom(const Scene& scene, Collected& into) {
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (!root->ActiveInHierarchy()) continue;
        for (Renderer* r : root->GetComponentsInChildren<Renderer>()) into.renderers.push_back(r);
        for (Light* l : root->GetComponentsInChildren<Light>()) into.lights.push_back(l);
    }
}

}  // namespace

struct GlRenderer::Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;

    GLint operator[](const char* name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        const GLint location = glGetUniformLocation(id, name);
        uniforms.emplace(name, location);
        return location;
    }

    static std::unique_ptr<Program> Build(const char* vertex, const char* fragment, std::string_view what) {
        const GLuint id = BuildGlProgram(vertex, fragment, what);
        if (!id) return nullptr;
        auto program = std::make_unique<Program>();
        program->id = id;
        return program;
    }
};

struct GlRenderer::GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    std::uint64_t version = ~std::uint64_t{0};
    std::uint64_t lastUsed = 0;
    // Per submesh: first index and index count.
    std::vector<std::pair<std::size_t, std::size_t>> submeshes;

    ~GpuMesh() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        glDeleteVertexArrays(1, &vertexArray);
    }
};

struct GlRenderer::GpuTexture {
    GLuint id = 0;
    std::uint64_t version = ~std::uint64_t{0};
    std::uint64_t lastUsed = 0;
    ~GpuTexture() { glDeleteTextures(1, &id); }
};

struct GlRenderer::GpuTarget {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    std::uint64_t lastUsed = 0;
    ~GpuTarget() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

GlRenderer::GlRenderer() {
    lit_ = Program::Build(kLitVertex, kLitFragment, "Lit");
    sky_ = Program::Build(kSkyVertex, kSkyFragment, "Sky");
    glGenVertexArrays(1, &emptyVertexArray_);
    ui_ = std::make_unique<UiRenderer>(*this);
    ok_ = lit_ && sky_;
}

GlRenderer::~GlRenderer() {
    ui_.reset();
    meshes_.clear();
    textures_.clear();
    targets_.clear();
    if (lit_) glDeleteProgram(lit_->id);
    if (sky_) glDeleteProgram(sky_->id);
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

const GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh, std::uint64_t key) {
    auto& slot = meshes_[key];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vertexArray);
        glGenBuffers(1, &slot->vertices);
        glGenBuffers(1, &slot->indices);
    }
    GpuMesh& gpu = *slot;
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
        float* out = &data[v * kStride];
        out[0] = positions[v].x;
        out[1] = positions[v].y;
        out[2] = positions[v].z;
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
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& triangles = mesh.GetTriangles(s);
        gpu.submeshes.emplace_back(indices.size(), triangles.size());
        indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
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
    for (GLuint a = 0; a < sizes.size(); ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));  // NOLINT
        offset += static_cast<std::size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    return &gpu;
}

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
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.RawData().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    const GLint wrap = texture.WrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.id;
}

DrawTarget GlRenderer::TextureTarget(int width, int height, int depthBits) {
    auto& slot = targets_[{width, height, depthBits}];
    if (!slot) {
        slot = std::make_unique<GpuTarget>();
        glGenFramebuffers(1, &slot->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, slot->framebuffer);
        glGenTextures(1, &slot->colour);
        glBindTexture(GL_TEXTURE_2D, slot->colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot->colour, 0);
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
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(target.width) *
                                     static_cast<std::size_t>(target.height) * 4u);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void GlRenderer::Finish() { glFinish(); }

void GlRenderer::Evict() {
    const auto stale = [this](std::uint64_t lastUsed) { return drawCount_ - lastUsed > kEvictAfterDraws; };
    std::erase_if(meshes_, [&](const auto& e) { return stale(e.second->lastUsed); });
    std::erase_if(textures_, [&](const auto& e) { return stale(e.second->lastUsed); });
    std::erase_if(targets_, [&](const auto& e) { return stale(e.second->lastUsed); });
    std::erase_if(bakes_, [&](const auto& e) { return stale(bakeUse_[e.first]); });
    std::erase_if(bakeUse_, [&](const auto& e) { return !bakes_.contains(e.first); });
}

void GlRenderer::DrawCamera(const Camera& camera, const DrawTarget& target, Runtime& runtime) {
    if (!ok_) return;
    ++drawCount_;
    const Vec4 rect = camera.Rect();
    const auto x = static_cast<GLint>(std::lround(rect.x * static_cast<float>(target.width)));
    const auto y = static_cast<GLint>(std::lround(rect.y * static_cast<float>(target.height)));
    const auto w = static_cast<GLsizei>(std::lround(rect.z * static_cast<float>(target.width)));
    const auto h = static_cast<GLsizei>(std::lround(rect.w * static_cast<float>(target.height)));
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);

    const RenderSettings& settings = RenderSettings::Of(runtime);
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    const Color background = camera.BackgroundColor();
    switch (camera.ClearFlags()) {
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
        glDisable(GL_DEPTH_TEST);
        glUseProgram(sky_->id);
        const Mat4 inverse = glm::inverse(viewProjection);
        glUniformMatrix4fv((*sky_)["uInverseViewProjection"], 1, GL_FALSE, glm::value_ptr(inverse));
        const Color sky = settings.skybox->GetColor(RenderSettings::kSkyColour);
        const Color ground = settings.skybox->GetColor(RenderSettings::kGroundColour);
        glUniform4f((*sky_)["uSky"], sky.r, sky.g, sky.b, 1.0f);
        glUniform4f((*sky_)["uGround"], ground.r, ground.g, ground.b, 1.0f);
        glBindVertexArray(emptyVertexArray_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    Collected scene;
    SceneManager& scenes = runtime.Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) CollectFrom(*scenes.GetSceneAt(i), scene);
    CollectFrom(scenes.PersistentScene(), scene);

    Vec3 ambientSky = Rgb(settings.ambientLight);
    Vec3 ambientGround = ambientSky;
    if (settings.ambientMode == AmbientMode::Skybox && settings.skybox) {
        ambientSky = Rgb(settings.skybox->GetColor(RenderSettings::kSkyColour));
        ambientGround = Rgb(settings.skybox->GetColor(RenderSettings::kGroundColour));
    }

    Program& lit = *lit_;
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit["uViewProjection"], 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vec3 cameraPosition = camera.GetTransform()->Position();
    const Vec3 cameraForward = camera.GetTransform()->Forward();
    glUniform3f(lit["uCameraPosition"], cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform3f(lit["uCameraForward"], cameraForward.x, cameraForward.y, cameraForward.z);
    glUniform1i(lit["uOrthographic"], camera.Orthographic() ? 1 : 0);
    glUniform3f(lit["uAmbientSky"], ambientSky.x, ambientSky.y, ambientSky.z);
    glUniform3f(lit["uAmbientGround"], ambientGround.x, ambientGround.y, ambientGround.z);
    glUniform1i(lit["uMainTexture"], 0);
    glUniform1i(lit["uPattern"], 1);

    bool lightsSet = false;
    int lastLayer = -1;
    for (Renderer* renderer : scene.renderers) {
        if (!renderer->Enabled()) continue;
        const int layer = renderer->GetGameObject()->Layer();
        if (!InLayerMask(camera.CullingMask(), layer)) continue;

        const Mesh* mesh = nullptr;
        std::uint64_t key = 0;
        if (dynamic_cast<MeshRenderer*>(renderer)) {
            auto* filter = renderer->GetComponent<MeshFilter>();
            if (!filter || !filter->SharedMesh()) continue;
            mesh = filter->SharedMesh().get();
            key = mesh->InstanceId();
        } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer)) {
            if (!skinned->SharedMesh()) continue;
            const Mesh& source = *skinned->SharedMesh();
            const bool deforms =
                (!source.BoneWeights().empty() && !skinned->Bones().empty()) || source.BlendShapeCount() > 0;
            if (deforms) {
                auto& bake = bakes_[renderer->InstanceId()];
                if (!bake) bake = std::make_unique<Mesh>("Bake");
                bakeUse_[renderer->InstanceId()] = drawCount_;
                skinned->BakeMesh(*bake);
                mesh = bake.get();
                key = bake->InstanceId();
            } else {
                mesh = &source;
                key = source.InstanceId();
            }
        } else {
            continue;
        }
        if (mesh->VertexCount() == 0) continue;
        const GpuMesh* gpu = Upload(*mesh, key);

        if (!lightsSet || layer != lastLayer) {
            std::array<Vec4, kMaxLights> vectors{};
            std::array<Vec4, kMaxLights> colours{};
            int count = 0;
            for (Light* light : scene.lights) {
                if (count == kMaxLights) break;
                if (!light->IsOn() || !InLayerMask(light->CullingMask(), layer)) continue;
                const Transform* t = light->GetTransform();
                vectors[static_cast<std::size_t>(count)] = light->Type() == LightType::Directional
                                                               ? Vec4(t->Forward(), 0.0f)
                                                               : Vec4(t->Position(), 1.0f);
                const Color c = light->GetColor();
                colours[static_cast<std::size_t>(count)] = Vec4(Rgb(c) * light->Intensity(), light->Range());
                ++count;
            }
            glUniform1i(lit["uLightCount"], count);
            glUniform4fv(lit["uLightVector"], kMaxLights, glm::value_ptr(vectors[0]));
            glUniform4fv(lit["uLightColour"], kMaxLights, glm::value_ptr(colours[0]));
            lightsSet = true;
            lastLayer = layer;
        }

        const Mat4 model = renderer->GetTransform()->LocalToWorldMatrix();
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
        glUniformMatrix4fv(lit["uModel"], 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(lit["uNormalMatrix"], 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glBindVertexArray(gpu->vertexArray);

        const auto& materials = renderer->SharedMaterials();
        for (std::size_t s = 0; s < gpu->submeshes.size(); ++s) {
            const auto [first, count] = gpu->submeshes[s];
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
            const Color emission =
                material ? material->GetColor(MaterialProperty::kEmission) : Color::Clear();
            glUniform4f(lit["uColour"], colour.r, colour.g, colour.b, colour.a);
            glUniform4f(lit["uSecondaryColour"], secondary.r, secondary.g, secondary.b, secondary.a);
            glUniform3f(lit["uEmission"], emission.r, emission.g, emission.b);
            glUniform1f(
                lit["uShine"],
                material ? std::clamp(material->GetFloat(MaterialProperty::kShine), 0.0f, 1.0f) : 0.0f);
            glUniform1f(
                lit["uMetallic"],
                material ? std::clamp(material->GetFloat(MaterialProperty::kMetallic), 0.0f, 1.0f) : 0.0f);
            const auto bindTexture = [&](const char* property, int unit, const char* has,
                                         const char* transform) {
                std::shared_ptr<Texture2D> texture = material ? material->GetTexture(property) : nullptr;
                glUniform1i(lit[has], texture ? 1 : 0);
                if (!texture) return;
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
                Upload(*texture);
                const Vec2 scale = material->GetTextureScale(property);
                const Vec2 offset = material->GetTextureOffset(property);
                glUniform4f(lit[transform], scale.x, scale.y, offset.x, offset.y);
            };
            bindTexture(MaterialProperty::kMainTexture, 0, "uHasMainTexture", "uMainTransform");
            bindTexture(MaterialProperty::kPattern, 1, "uHasPattern", "uPatternTransform");
            glActiveTexture(GL_TEXTURE0);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));  // NOLINT
        }
    }
    glBindVertexArray(0);
    // Only a runtime with an interface has canvases; asking for its interface would make one.
    if (runtime.Find<UiSystem>()) ui_->DrawWorldSpace(BuildUiDrawList(runtime), camera, viewProjection);
    glDisable(GL_SCISSOR_TEST);
    Evict();
}

void GlRenderer::DrawOverlays(const DrawTarget& target, Runtime& runtime, bool clear) {
    if (!ok_) return;
    if (clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (runtime.Find<UiSystem>()) ui_->DrawOverlays(BuildUiDrawList(runtime), target);
}

void GlRenderer::SetFontPath(std::filesystem::path path) { ui_->SetFontPath(std::move(path)); }

}  // namespace engine
