/*
 * Builds the opening scene in code: flat ambient light, a camera, a sun, a ground plane and a
 * creature. RegisterStartScene only stores a loader, so the objects are made and the item
 * catalogue is read when the scene is loaded. The loader passes the fixed look and the catalogue
 * to BuildStandInCreature, which puts a patterned ellipsoid under a root object and adds instances
 * of the catalogue's part templates. Part materials are matched by slot name, so the templates'
 * slot names tie the catalogue to the colours chosen here.
 */
#include "app/start_scene.h"

#include <cmath>
#include <numbers>

#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"

namespace vexmold {

namespace {

using engine::Color;
using engine::Vec3;

// A UV sphere of radius 1: u runs around, v from the bottom to the top.
std::shared_ptr<engine::Mesh> Sphere(int segments, int rings) {
    auto mesh = std::make_shared<engine::Mesh>("Body");
    std::vector<Vec3> positions;
    std::vector<engine::Vec2> uvs;
    // Both loops include their end value, so the column at u = 1 repeats the positions at u = 0
    // with its own UVs; sharing those vertices would squeeze the whole texture backwards into the
    // last segment. With 32 segments and 20 rings this gives 33 * 21 = 693 vertices.
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * std::numbers::pi_v<float>;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float around = u * 2.0f * std::numbers::pi_v<float>;
            // The minus sign starts the rows at the south pole: v = 0 gives y = -1 and v = 1 gives
            // y = 1, which keeps v running upwards.
            positions.emplace_back(std::sin(polar) * std::cos(around), -std::cos(polar),
                                   std::sin(polar) * std::sin(around));
            uvs.emplace_back(u, v);
        }
    }
    std::vector<std::uint32_t> triangles;
    const auto index = [segments](int r, int s) {
        // A row holds segments + 1 vertices because of the repeated column. With 32 segments,
        // index(1, 0) is 33.
        return static_cast<std::uint32_t>(r * (segments + 1) + s);
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Two triangles per cell, wound so that the cross product of their edges points
            // outwards, as in Plane. In the first and last ring one triangle of each cell
            // collapses at the pole and covers no area.
            triangles.insert(triangles.end(), {index(r, s), index(r + 1, s), index(r + 1, s + 1)});
            triangles.insert(triangles.end(), {index(r, s), index(r + 1, s + 1), index(r, s + 1)});
        }
    }
    // On a unit sphere around the origin the normal equals the position. The copy must be taken
    // before `positions` is moved into the mesh below.
    std::vector<Vec3> normals = positions;
    mesh->SetIndexFormat(engine::IndexFormat::UInt32);
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(0, std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Mesh> Plane(float size) {
    auto mesh = std::make_shared<engine::Mesh>("Ground");
    // The square is centred on the origin: a size of 60 spans -30 to 30 in x and z, at y = 0.
    const float h = size * 0.5f;
    mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 1, 0)));
    // This order makes the edges' cross product point up (+Y), in agreement with the normals.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::Material> Coloured(const char* name, const Color& colour, float shine,
                                           float metallic) {
    auto material = std::make_shared<engine::Material>(name, "Body");
    material->SetColor(engine::MaterialProperty::kColour, colour);
    material->SetFloat(engine::MaterialProperty::kShine, shine);
    material->SetFloat(engine::MaterialProperty::kMetallic, metallic);
    return material;
}

// One catalogue part on the body. Position, rotation (in degrees) and scale are local to the
// creature's root; a mirrored part is given for the +X side and its twin is derived from it.
struct Placement {
    const char* id;
    Vec3 position;
    Vec3 euler;
    float scale;
    bool mirrored;
};

}  // namespace

CreatureData StartSceneLook::Creature() {
    CreatureData look;
    look.name = "Ember";
    // Has to equal the name of a pattern in the catalogue; otherwise the body is built in its
    // plain colours.
    look.patternID = "stripes-thin";
    look.scale = {3.0f, 2.0f};
    look.primaryColour = {0.95f, 0.45f, 0.1f, 1.0f};
    look.secondaryColour = {0.35f, 0.1f, 0.5f, 1.0f};
    look.shine = 0.25f;
    return look;
}

// The root carries no mesh itself: the body and every part are its children, so moving or turning
// the returned object moves the whole creature. An empty name becomes "Creature".
engine::GameObject* BuildStandInCreature(const CreatureData& look, const ItemCatalogue& catalogue,
                                         engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create(look.name.empty() ? "Creature" : look.name, parent);

    // The two single-colour materials go into the parts' body-coloured slots, while `body` carries
    // both colours and the pattern for the ellipsoid alone.
    auto bodyPrimary = Coloured("Body Primary", look.primaryColour, look.shine, look.metallic);
    auto bodySecondary = Coloured("Body Secondary", look.secondaryColour, look.shine, look.metallic);
    auto body = Coloured("Body", look.primaryColour, look.shine, look.metallic);
    body->SetColor(engine::MaterialProperty::kSecondaryColour, look.secondaryColour);
    for (const auto& pattern : catalogue.patterns) {
        // No match leaves the material without a pattern texture and logs nothing. If two patterns
        // shared the name, the later one would win.
        if (pattern->Name() != look.patternID) continue;
        body->SetTexture(engine::MaterialProperty::kPattern, pattern->texture);
        body->SetTextureScale(engine::MaterialProperty::kPattern, look.scale);
        body->SetTextureOffset(engine::MaterialProperty::kPattern, look.offset);
    }

    engine::GameObject* model = engine::GameObject::Create("Body", root->GetTransform());
    model->GetTransform()->SetLocalPosition({0, 0.52f, 0});
    // The unit sphere becomes an ellipsoid with these half-axes. Its centre is at y = 0.52, so it
    // reaches from 0.20 to 0.84 and leaves room for the legs below.
    model->GetTransform()->SetLocalScale({0.42f, 0.32f, 0.6f});
    model->AddComponent<engine::MeshFilter>()->SetSharedMesh(Sphere(32, 20));
    model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(body);

    // The ids are looked up by name in the catalogue. Parts on the middle plane have x = 0 and are
    // not mirrored.
    const Placement placements[] = {
        {"eye-round", {0.16f, 0.72f, 0.42f}, {0, 12, 0}, 1.4f, true},
        {"ear-round", {0.26f, 0.8f, 0.1f}, {-70, 25, 0}, 1.2f, true},
        {"leg-stout", {0.26f, 0.4f, 0.3f}, {90, 0, 0}, 1.0f, true},
        {"leg-stout", {0.26f, 0.4f, -0.3f}, {90, 0, 0}, 1.0f, true},
        {"foot-paw", {0.26f, 0.02f, 0.34f}, {0, 0, 0}, 1.0f, true},
        {"foot-paw", {0.26f, 0.02f, -0.26f}, {0, 0, 0}, 1.0f, true},
        {"mouth-grin", {0, 0.5f, 0.57f}, {0, 0, 0}, 1.2f, false},
        {"tail-whip", {0, 0.55f, -0.55f}, {-30, 180, 0}, 1.0f, false},
    };
    for (const Placement& placement : placements) {
        std::shared_ptr<BodyPart> part;
        for (const auto& candidate : catalogue.bodyParts) {
            if (candidate->Name() == placement.id) part = candidate;
        }
        // An unknown id and a part without a constructible template are treated alike: a warning,
        // and the rest of the creature is still built.
        if (!part || !part->templates.constructible) {
            engine::Log::Warning("The start scene's creature has no part '{}'", placement.id);
            continue;
        }
        // Made once per placement, so both twins share them, while the two leg placements get
        // separate pairs.
        auto partPrimary = Coloured("Part Primary", part->defaultColours.primary, 0.3f, 0.0f);
        auto partSecondary = Coloured("Part Secondary", part->defaultColours.secondary, 0.3f, 0.0f);
        for (int side = 0; side < (placement.mirrored ? 2 : 1); ++side) {
            engine::GameObject* instance =
                engine::Instantiate(*part->templates.constructible, root->GetTransform());
            engine::Transform* t = instance->GetTransform();
            const engine::Quat rotation = engine::Euler(placement.euler);
            if (side == 0) {
                t->SetLocalPosition(placement.position);
                t->SetLocalRotation(rotation);
                t->SetLocalScale(Vec3(placement.scale));
            } else {
                // The twin: mirrored across the creature's middle plane.
                const Vec3 p = placement.position;
                t->SetLocalPosition({-p.x, p.y, p.z});
                // Reflection in the plane x = 0 keeps the turn about X and reverses those about Y
                // and Z. The eye's yaw of 12 degrees becomes -12; the ear's -70 and 25 become -70
                // and -25.
                t->SetLocalRotation(engine::QuatXYZW(rotation.x, -rotation.y, -rotation.z, rotation.w));
                // Position and rotation alone would only move the part; the negative x scale also
                // mirrors its shape.
                t->SetLocalScale({-placement.scale, placement.scale, placement.scale});
            }
            for (engine::Renderer* renderer : instance->GetComponentsInChildren<engine::Renderer>()) {
                // This is a copy of the slot list. Replacing the pointers in it leaves the
                // template's own materials unchanged, but takes effect only once the list is set
                // back on the renderer.
                std::vector<std::shared_ptr<engine::Material>> slots = renderer->SharedMaterials();
                for (auto& slot : slots) {
                    // Empty slots stay empty, and slots with any other name keep the template's
                    // material.
                    if (!slot) continue;
                    if (slot->Name() == "BodyPrimary")
                        slot = bodyPrimary;
                    else if (slot->Name() == "BodySecondary")
                        slot = bodySecondary;
                    else if (slot->Name() == "PartPrimary")
                        slot = partPrimary;
                    else if (slot->Name() == "PartSecondary")
                        slot = partSecondary;
                }
                renderer->SetSharedMaterials(std::move(slots));
            }
        }
    }
    return root;
}

void RegisterStartScene(engine::SceneManager& scenes) {
    scenes.Register(kStartSceneName, [](engine::Scene& scene) {
        engine::Runtime& runtime = scene.GetRuntime();
        engine::RenderSettings& settings = engine::RenderSettings::Of(runtime);
        settings.ambientMode = engine::AmbientMode::Flat;
        settings.ambientLight = {0.38f, 0.4f, 0.45f, 1.0f};

        engine::GameObject* eye = engine::GameObject::Create("Main Camera");
        // The tag marks this as the main camera, whatever the object is called.
        eye->SetTag(std::string(engine::Camera::kMainCameraTag));
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(StartSceneLook::kBackground);
        camera->SetFieldOfView(40.0f);
        eye->GetTransform()->SetPosition({0.0f, 1.3f, -3.4f});
        // Aims near the middle of the body from in front and slightly above, so the position has
        // to be set first.
        eye->GetTransform()->LookAt({0.0f, 0.5f, 0.0f});

        engine::GameObject* sun = engine::GameObject::Create("Sun");
        auto* light = sun->AddComponent<engine::Light>();
        light->SetType(engine::LightType::Directional);
        light->SetIntensity(0.9f);
        sun->GetTransform()->SetRotation(engine::Euler(50.0f, -30.0f, 0.0f));

        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->AddComponent<engine::MeshFilter>()->SetSharedMesh(Plane(60.0f));
        ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            Coloured("Ground", StartSceneLook::kGround, 0.0f, 0.0f));

        const auto catalogue =
            ItemCatalogue::LoadFile(runtime.Options().contentDir / ItemCatalogue::kFileName);
        engine::GameObject* creature = BuildStandInCreature(StartSceneLook::Creature(), catalogue);
        // The creature is built facing +Z, but the camera stands at z = -3.4. The half turn shows
        // it the face instead of the tail.
        creature->GetTransform()->SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    });
}

}  // namespace vexmold
