/*
 * Registering the start scene only stores a function under its name; the scene's objects are made
 * when that function runs on loading. It sets up light, camera and ground, then hands the
 * creature's record and the item catalogue to BuildStartCreature, and last adds the profile's
 * managers. The order matters near the end: building the creature ensures that a database manager
 * exists, and the achievements are registered with that manager. The record holds plain data in
 * the creature's own space, and the scene turns the finished object towards the camera.
 */
#include "world/start_scene.h"

#include <memory>
#include <string>

#include "core/database/database_manager.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "profile/achievements/achievement_catalogue.h"
#include "profile/achievements/game_services_auth.h"
#include "profile/progress/progress_manager.h"
#include "profile/settings/settings_manager.h"
#include "profile/statistics/stats_manager.h"

namespace vexmold {

namespace {

using engine::Color;
using engine::Vec3;

// A flat square about the origin: size 60 reaches from -30 to 30 on x and z. The index order makes
// the cross product of each triangle's edges point up, in agreement with the normals; swapping two
// indices would turn that face downwards.
std::shared_ptr<engine::Mesh> Plane(float size) {
    auto mesh = std::make_shared<engine::Mesh>("Ground");
    const float h = size * 0.5f;
    mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    mesh->SetNormals(std::vector<Vec3>(4, Vec3(0, 1, 0)));
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    // The bounds are derived from the vertices, so this has to follow SetVertices.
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

}  // namespace

CreatureData StartSceneLook::Creature() {
    CreatureData look;
    look.name = "Ember";
    look.patternID = "stripes-thin";
    look.scale = {3.0f, 2.0f};
    look.primaryColour = {0.95f, 0.45f, 0.1f, 1.0f};
    look.secondaryColour = {0.35f, 0.1f, 0.5f, 1.0f};
    look.shine = 0.25f;
    // The spine, tail to head.
    const float weights[] = {45, 70, 80, 70, 55};
    // The bones lie at z -0.4, -0.2, 0, 0.2 and 0.4. Parts name their bone by this index, so 0 is
    // the tail end and 4 the head end; reordering or adding bones means changing the indices
    // passed to `part` below.
    for (int i = 0; i < 5; ++i)
        look.bones.emplace_back(Vec3(0.0f, 0.55f, -0.4f + 0.2f * static_cast<float>(i)),
                                engine::QuatIdentity(), weights[i]);
    // Fills in the attachment and moves the part into the record, which owns it from then on. The
    // raw pointer is taken before the move, because `p` is null afterwards. Limbs and extremities
    // go through here too, as their base type.
    const auto part = [&](std::unique_ptr<AttachedBodyPart> p, int bone, const Vec3& position,
                          const Vec3& euler, float scale) {
        p->boneIndex = bone;
        p->serializableTransform.position = position;
        p->serializableTransform.rotation = engine::Euler(euler);
        p->serializableTransform.scale = Vec3(scale);
        AttachedBodyPart* raw = p.get();
        look.attachedBodyParts.push_back(std::move(p));
        return raw;
    };
    part(std::make_unique<AttachedBodyPart>("eye-round"), 4, {0.12f, 0.72f, 0.52f}, {0, 15, 0}, 1.5f);
    part(std::make_unique<AttachedBodyPart>("ear-round"), 4, {0.2f, 0.8f, 0.3f}, {-70, 25, 0}, 1.2f);
    part(std::make_unique<AttachedBodyPart>("mouth-grin"), 4, {0.0f, 0.5f, 0.66f}, {0, 0, 0}, 1.2f);
    // Half a turn about y makes the tail point backwards from the rearmost bone.
    part(std::make_unique<AttachedBodyPart>("tail-whip"), 0, {0.0f, 0.6f, -0.6f}, {-30, 180, 0}, 1.0f);
    // A leg from the body's side down to the ground, and its foot.
    auto leg = std::make_unique<AttachedLimb>("leg-long");
    // A limb's mesh runs along each bone's forward axis, so every bone but the last looks at the
    // next one; a bone facing elsewhere folds the tube flat between them. The last bone keeps the
    // creature's orientation, so the tip (and the foot on it) faces forward.
    const Vec3 step(0.04f, -0.225f, 0.0f);
    const engine::Quat alongStep = engine::LookRotation(glm::normalize(step));
    // From (0.2, 0.45, 0.1) the bones step down to y 0.225 and then 0, while x goes to 0.24 and
    // 0.28. The tip thus ends on the ground at (0.28, 0, 0.1), which is where the foot is placed
    // below; changing the step or the number of bones means moving the foot as well.
    for (int b = 0; b < 3; ++b)
        leg->bones.emplace_back(Vec3(0.2f, 0.45f, 0.1f) + step * static_cast<float>(b),
                                b < 2 ? alongStep : engine::QuatIdentity(), 40);
    // Copied while `leg` still owns the limb; after the move below it is null. The foot finds its
    // leg by this id.
    const std::string legGuid = leg->GUID;
    part(std::move(leg), 2, {0.2f, 0.45f, 0.1f}, {0, 0, 0}, 1.0f);
    auto foot = std::make_unique<AttachedExtremity>("foot-paw");
    foot->connectedLimbGUID = legGuid;
    part(std::move(foot), 2, {0.28f, 0.0f, 0.1f}, {0, 0, 0}, 1.0f);
    return look;
}

// The items are registered before Construct, since the record names its pattern and parts by item
// id. Called again in the same runtime, it uses the manager it finds and registers the catalogue
// once more.
CreatureConstructor* BuildStartCreature(engine::SceneHost& host, const CreatureData& record,
                                        const ItemCatalogue& catalogue, engine::Transform* parent) {
    DatabaseManager* databases = DatabaseManager::In(host.GetRuntime());
    if (!databases)
        databases = engine::GameObject::Create(host, "Databases")->AddComponent<DatabaseManager>();
    catalogue.Register(*databases);
    const engine::Prefab prefab =
        MakeCreatureTemplate({.name = record.name.empty() ? "Creature" : record.name});
    engine::GameObject* object =
        parent ? engine::Instantiate(prefab, parent) : engine::Instantiate(prefab, host);
    if (auto* body = object->GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetKinematic(true);
    }
    // The template has to carry a CreatureConstructor: unlike the rigid body above, it is used
    // without a check.
    auto* creature = object->GetComponent<CreatureConstructor>();
    creature->Construct(record);
    creature->SetTextured(true);
    return creature;
}

// A null catalogue is the sign to read the file when the scene loads.
void RegisterStartScene(engine::SceneManager& scenes) { RegisterStartScene(scenes, nullptr); }

void RegisterStartScene(engine::SceneManager& scenes, std::shared_ptr<const ItemCatalogue> catalogue) {
    // The function shares ownership of the catalogue, so it stays alive as long as the
    // registration does. With a null one the file is read afresh on every load.
    scenes.Register(kStartSceneName, [catalogue = std::move(catalogue)](engine::Scene& scene) {
        engine::Runtime& runtime = scene.GetRuntime();
        engine::RenderSettings& settings = engine::RenderSettings::Of(runtime);
        settings.ambientMode = engine::AmbientMode::Flat;
        settings.ambientLight = {0.38f, 0.4f, 0.45f, 1.0f};

        engine::GameObject* eye = engine::GameObject::Create(scene, "Main Camera");
        eye->SetTag(std::string(engine::Camera::kMainCameraTag));
        auto* camera = eye->AddComponent<engine::Camera>();
        // A plain colour gives every empty pixel the same value, which the picture checks compare
        // with kBackground to within 0.02 a channel.
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(StartSceneLook::kBackground);
        camera->SetFieldOfView(40.0f);
        // The camera stands on the -Z side and looks down by about 13 degrees (0.8 over 3.4). The
        // far edge of the ground, 33.4 away and 1.3 below, lies about 2 degrees under the horizon,
        // so the upper corners of the picture show background. Tilting the camera further down
        // could bring ground into them.
        eye->GetTransform()->SetPosition({0.0f, 1.3f, -3.4f});
        eye->GetTransform()->LookAt({0.0f, 0.5f, 0.0f});

        engine::GameObject* sun = engine::GameObject::Create(scene, "Sun");
        auto* light = sun->AddComponent<engine::Light>();
        light->SetType(engine::LightType::Directional);
        light->SetIntensity(0.9f);
        // Shines downwards and away from the camera, so the side that the picture shows is the lit
        // one.
        sun->GetTransform()->SetRotation(engine::Euler(50.0f, -30.0f, 0.0f));

        engine::GameObject* ground = engine::GameObject::Create(scene, "Ground");
        ground->AddComponent<engine::MeshFilter>()->SetSharedMesh(Plane(60.0f));
        // No shine and no metal keeps the ground close to one colour. The picture check takes one
        // corner pixel as the ground's colour, and would count a highlight as part of the
        // creature.
        ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            Coloured("Ground", StartSceneLook::kGround, 0.0f, 0.0f));

        // A named local, so that the reference passed on below stays valid; it is left empty when
        // a catalogue was given.
        const ItemCatalogue read =
            catalogue ? ItemCatalogue{}
                      : ItemCatalogue::LoadFile(runtime.Options().contentDir / ItemCatalogue::kFileName);
        CreatureConstructor* creature =
            BuildStartCreature(scene.Host(), StartSceneLook::Creature(), catalogue ? *catalogue : read);
        // The record faces +Z and the camera looks from -Z, so without this half turn the picture
        // would show its back.
        creature->GetTransform()->SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));

        // The player's profile: settings applied, signed in to the game services, statistics and
        // progress kept.
        if (DatabaseManager* databases = DatabaseManager::In(runtime))
            AchievementCatalogue::LoadFile(runtime.Options().contentDir / AchievementCatalogue::kFileName)
                .Register(*databases);
        // Applying the settings also sets the screen's resolution. Code that needs a size of its
        // own has to set it after the scene has run, as the test of the main camera does.
        engine::GameObject* profile = engine::GameObject::Create(scene, "Profile");
        profile->AddComponent<SettingsManager>();
        profile->AddComponent<GameServicesAuth>();
        profile->AddComponent<StatsManager>();
        profile->AddComponent<ProgressManager>();
    });
}

}  // namespace vexmold
