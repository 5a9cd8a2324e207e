/*
 * Builds creatures from records and checks what their attached parts turn into: pose, mirrored
 * twin, stretch shapes, materials, events, lights and captured data. The fixture registers its
 * part items and a pattern in the databases before it instantiates a creature, because records
 * name their items by id. Most tests fill a record with small helpers, hand it to Construct and
 * read the result back from the main instance and its twin. One test builds a second creature
 * through the single setters and demands the same materials, events and data. The last two run the
 * start-up loader with records it has to refuse or cannot resolve.
 */
#include "creature/model/body_part_constructor.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/database/database_manager.h"
#include "creature/model/body_part_kinds.h"
#include "creature/model/creature_constructor.h"
#include "creature/model/creature_template.h"
#include "creature/model/item_databases.h"
#include "creature/model/load_on_start.h"
#include "creature/model/pattern.h"
#include "engine/json/json_archive.h"
#include "engine/log/log.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/system/system_info.h"

namespace vexmold {
namespace {

using engine::Vec3;

// A part whose model draws with the shared primary material and has six stretch shapes,
// negative then positive for X, Y, Z.
std::shared_ptr<engine::Prefab> StretchyTemplate() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
    // The order of the names fixes the shape indices, -X at 0 up to +Z at 5. Each shape needs one
    // delta per vertex, hence three for this triangle, and counts as fully applied at weight 100.
    for (const char* name : {"-X", "+X", "-Y", "+Y", "-Z", "+Z"})
        mesh->AddBlendShapeFrame(name, 100.0f, std::vector<Vec3>(3, Vec3(0.1f)));
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "horn";
    // The mesh is captured by value as a shared pointer, so it outlives this function and all
    // instances of the template draw with the same one.
    prefab->build = [mesh](engine::GameObject& root) {
        auto* part = root.AddComponent<BodyPartConstructor>();
        engine::GameObject* model = engine::GameObject::Create("Model", root.GetTransform());
        part->model = model->GetTransform();
        auto* renderer = model->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        // The slot is recognised by its material's name, so a plain new material named like the
        // shared primary one is enough for the creature's shared material to take its place.
        renderer->SetSharedMaterials(
            {std::make_shared<engine::Material>(CreatureConstructor::kPartPrimaryMaterialName)});
        for (int axis = 0; axis < 3; ++axis) {
            // The negative shape sits at the even index and the positive one right after it: Y is
            // axis 1 and gets shapes 2 and 3.
            part->SetStretchIndex(static_cast<StretchAxis>(axis), false, 2 * axis);
            part->SetStretchIndex(static_cast<StretchAxis>(axis), true, 2 * axis + 1);
        }
    };
    return prefab;
}

// A part whose model draws with one material per given slot name, with a point light below its
// root when `lit`.
std::shared_ptr<engine::Prefab> SlotsTemplate(std::vector<std::string> slotNames, bool lit) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)});
    auto prefab = std::make_shared<engine::Prefab>();
    prefab->name = "lamp";
    prefab->build = [mesh, slotNames, lit](engine::GameObject& root) {
        auto* part = root.AddComponent<BodyPartConstructor>();
        engine::GameObject* model = engine::GameObject::Create("Model", root.GetTransform());
        part->model = model->GetTransform();
        auto* renderer = model->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        std::vector<std::shared_ptr<engine::Material>> materials;
        // "Glass" is none of the part shaders, so a test can tell a slot that kept its template
        // shader from one that was given another.
        for (const std::string& name : slotNames)
            materials.push_back(std::make_shared<engine::Material>(name, "Glass"));
        renderer->SetSharedMaterials(std::move(materials));
        // The light has to exist before the search below runs, since that search is what makes it
        // the part's light source. Without `lit` it finds none.
        if (lit) engine::GameObject::Create("Light", root.GetTransform())->AddComponent<engine::Light>();
        part->FindLightSource();
    };
    return prefab;
}

// Each test gets a fresh runtime with its own databases and one creature without parts.
class BodyPartConstructorTest : public ::testing::Test {
protected:
    // The databases are filled first, so they are in place before a creature asks for an item or a
    // pattern by id.
    void SetUp() override {
        auto* databases = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
        auto parts = std::make_shared<Database>();
        auto horn = std::make_shared<Detail>("horn");
        horn->templates.constructible = StretchyTemplate();
        horn->templates.constructorKind = PartConstructorKind::BodyPart;
        parts->Set("horn", horn);
        auto lamp = std::make_shared<Detail>("lamp");
        lamp->templates.constructible = SlotsTemplate({CreatureConstructor::kPartPrimaryMaterialName}, true);
        lamp->templates.constructorKind = PartConstructorKind::BodyPart;
        parts->Set("lamp", lamp);
        // An own-primary slot beside one that keeps its shader; "badge" has a default colour.
        for (const char* id : {"badge", "plain-badge"}) {
            // Both badges have the same slots and differ only in the default colour, so a
            // different result between them can only come from that default.
            auto badge = std::make_shared<Detail>(id);
            badge->templates.constructible = SlotsTemplate(
                {BodyPartConstructor::kOwnPrimaryMaterialName, BodyPartConstructor::kKeepShaderMaterialName},
                false);
            badge->templates.constructorKind = PartConstructorKind::BodyPart;
            if (std::string_view(id) == "badge") badge->defaultColours.primary = engine::Color(0, 1, 0, 1);
            parts->Set(id, badge);
        }
        // Both shared part materials.
        auto shell = std::make_shared<Detail>("shell");
        shell->templates.constructible = SlotsTemplate(
            {CreatureConstructor::kPartPrimaryMaterialName, CreatureConstructor::kPartSecondaryMaterialName},
            false);
        shell->templates.constructorKind = PartConstructorKind::BodyPart;
        parts->Set("shell", shell);
        databases->databases.emplace(item_databases::kBodyParts, parts);
        auto patterns = std::make_shared<Database>();
        auto stripes = std::make_shared<Pattern>("stripes");
        stripes->texture = std::make_shared<engine::Texture2D>(4, 4);
        patterns->Set("stripes", stripes);
        databases->databases.emplace(item_databases::kPatterns, patterns);
        creature = engine::Instantiate(MakeCreatureTemplate())->GetComponent<CreatureConstructor>();
        // The creature stands away from the origin and is turned by 30 degrees, so world and
        // creature space differ. A pose taken in the wrong space then shows up in the comparisons.
        creature->GetTransform()->SetPositionAndRotation(Vec3(3, 0, -2), engine::Euler(0, 30, 0));
    }

    // Three bones at height 0.5 with z at 0, 0.2 and 0.4, and a red body. The tests rely on these
    // numbers for nearest bones and for colours that match or differ from the body.
    CreatureData Spine() const {
        CreatureData data;
        data.name = "Spine";
        data.primaryColour = engine::Color(1, 0, 0, 1);
        for (int i = 0; i < 3; ++i)
            data.bones.emplace_back(Vec3(0, 0.5f, 0.2f * i), engine::QuatIdentity(), 10);
        return data;
    }
    // The bone index is 1 whatever the position is, so a test that needs another bone has to set
    // it afterwards. Being static, it can also be called from lambdas that capture nothing.
    static std::unique_ptr<AttachedBodyPart> Horn(const Vec3& position, const engine::Quat& rotation,
                                                  const char* id = "horn") {
        auto part = std::make_unique<AttachedBodyPart>(id);
        part->boneIndex = 1;
        part->serializableTransform.position = position;
        part->serializableTransform.rotation = rotation;
        part->serializableTransform.scale = Vec3(1);
        return part;
    }
    // Gives the first main instance in the creature's list. With several parts that is simply one
    // of them. The exception ends a test whose part was not built, before it can use a missing
    // instance.
    BodyPartConstructor& Only() const {
        for (const auto& part : creature->BodyPartConstructors())
            if (!part->IsFlipped()) return *part;
        throw std::runtime_error("no part");
    }
    // Takes the world position back into creature space, the space in which the records hold their
    // poses, so results can be compared with record values directly.
    Vec3 Local(const BodyPartConstructor& part) const {
        return creature->GetTransform()->InverseTransformPoint(part.GetTransform()->Position());
    }
    // Undoes the creature's own rotation from the left: world = creature * local, so local =
    // inverse(creature) * world.
    engine::Quat LocalRotation(const BodyPartConstructor& part) const {
        return glm::inverse(creature->GetTransform()->Rotation()) * part.GetTransform()->Rotation();
    }

    // Must stay declared before the scope: members are built in this order and destroyed in
    // reverse, and the scope refers to the runtime for its whole life.
    engine::Runtime runtime;
    engine::Runtime::Scope scope{runtime};
    CreatureConstructor* creature = nullptr;
};

TEST_F(BodyPartConstructorTest, TwinMirrorsAnOffCentrePartAndIsOffForACentredOne) {
    // No component is zero, so a wrong sign in any one of them changes the mirrored rotation and
    // fails the comparison.
    const engine::Quat q = glm::normalize(engine::Quat(0.8f, 0.1f, 0.3f, -0.2f));
    struct Case {
        float x;
        bool twinActive;
    };
    // The two x values lie on either side of the creature's merge threshold: at 0.05 the part
    // counts as a pair, at 0.03 as centred.
    for (const Case c : {Case{0.05f, true}, Case{0.03f, false}}) {
        SCOPED_TRACE(c.x);
        CreatureData data = Spine();
        auto horn = Horn(Vec3(c.x, 0.6f, 0.2f), q);
        horn->hideMain = true;  // honoured only off centre
        data.attachedBodyParts.push_back(std::move(horn));
        // Removes the previous case's part. Otherwise the lookup of the main instance would find
        // that one again.
        creature->Clear();
        creature->Construct(data);
        BodyPartConstructor& main = Only();
        BodyPartConstructor& twin = *main.Flipped();
        EXPECT_EQ(twin.GetGameObject()->ActiveSelf(), c.twinActive);
        // In both cases exactly one of the two is on. Off centre the hidden main leaves just the
        // twin; centred, the twin is off and the main stays visible although the record asks to
        // hide it.
        EXPECT_EQ(main.GetGameObject()->ActiveSelf(), !c.twinActive);
        EXPECT_EQ(main.GetTransform()->Parent(), creature->Bones()[1].Get());
        // The mirror pose is checked only for the pair; a centred part's twin is switched off.
        if (!c.twinActive) continue;
        EXPECT_NEAR(glm::distance(Local(main), Vec3(0.05f, 0.6f, 0.2f)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(Local(twin), Vec3(-0.05f, 0.6f, 0.2f)), 0.0f, 1e-5f);
        // Mirroring across the plane x = 0 keeps w and x and negates y and z: (0.8, 0.1, 0.3,
        // -0.2) becomes (0.8, 0.1, -0.3, 0.2), both before normalising.
        const engine::Quat mirrored(q.w, q.x, -q.y, -q.z);
        // q and -q are the same rotation, so the absolute dot product is compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(LocalRotation(twin), mirrored)), 1.0f, 1e-5f);
        // A rotation and a move alone cannot turn a shape into its mirror image; the negative x
        // scale of the model does that, and the main instance must not have it.
        EXPECT_LT(twin.model->LocalScale().x, 0.0f);
        EXPECT_GT(main.model->LocalScale().x, 0.0f);
        EXPECT_EQ(twin.GetGameObject()->Name(),
                  main.GetGameObject()->Name() + BodyPartConstructor::kFlippedSuffix);
    }
}

TEST_F(BodyPartConstructorTest, StretchIsClampedAndDrivesTheShapesOfBothInstances) {
    CreatureData data = Spine();
    auto horn = Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity());
    horn->stretch = Vec3(2, -0.5f, 0);
    data.attachedBodyParts.push_back(std::move(horn));
    creature->Construct(data);
    BodyPartConstructor& main = Only();
    // The record holds the clamped value, not the 2 that was asked for, so saving the creature
    // writes a stretch within -1..1.
    EXPECT_EQ(main.Record()->stretch, Vec3(1, -0.5f, 0));
    for (BodyPartConstructor* instance : {&main, main.Flipped()}) {
        engine::SkinnedMeshRenderer* skinned = instance->SkinnedRenderer();
        ASSERT_NE(skinned, nullptr);
        // Follows from stretch (1, -0.5, 0): X is positive, so shape 1 (+X) gets 100; Y is
        // negative, so shape 2 (-Y) gets 50; Z is 0 and leaves shapes 4 and 5 at 0. The opposite
        // shape of a stretched axis has to be 0 too.
        const float expected[] = {0, 100, 50, 0, 0, 0};
        for (int shape = 0; shape < 6; ++shape)
            EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(shape), expected[shape]);
    }
}

TEST_F(BodyPartConstructorTest, AColourOtherThanTheBodysSwitchesToOwnAndBackResetsTheRecord) {
    struct Case {
        engine::Color colour;
        bool own;
    };
    // Red is the body's primary colour, so the part stays on the shared material. Blue differs and
    // switches it to its own.
    for (const Case c : {Case{engine::Color(1, 0, 0, 1), false}, Case{engine::Color(0, 0, 1, 1), true}}) {
        CreatureData data = Spine();
        auto horn = Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity());
        horn->primaryColour = c.colour;
        data.attachedBodyParts.push_back(std::move(horn));
        creature->Clear();
        creature->Construct(data);
        BodyPartConstructor& main = Only();
        EXPECT_EQ(main.IsPrimaryOwn(), c.own);
        // Both instances of the pair are held to the same pointer: the twin draws with the main
        // instance's own material, not with a copy.
        const auto expectedMaterial = c.own ? main.OwnPrimaryMaterial() : creature->PartPrimaryMaterial();
        for (BodyPartConstructor* instance : {&main, main.Flipped()})
            EXPECT_EQ(instance->GetRenderer()->SharedMaterials().front(), expectedMaterial);
        if (!c.own) continue;
        // Called on the main instance only, yet the twin's slot must change as well. The record
        // loses its colour, shine and metallic together, since all three live on the own material.
        main.SetPrimaryOwn(false);
        EXPECT_EQ(main.Flipped()->GetRenderer()->SharedMaterials().front(), creature->PartPrimaryMaterial());
        const AttachedBodyPart& record = *main.Record();
        EXPECT_EQ(record.primaryColour, engine::Color(0, 0, 0, 0));
        EXPECT_EQ(record.shine, -1.0f);
        EXPECT_EQ(record.metallic, -1.0f);
    }
}

// Every property the creature and its parts set, exactly.
std::string Describe(const engine::Material& material) {
    // The result is text so that a failed comparison shows which property differs. The {} format
    // writes a float with enough digits to tell it from any other value, so equal text means equal
    // numbers.
    std::string text = material.Name() + " / " + material.Shader();
    for (const char* property :
         {CreatureConstructor::kPrimaryColourProperty, CreatureConstructor::kSecondaryColourProperty,
          CreatureConstructor::kPartColourProperty}) {
        // A property that was never set is left out instead of printed with some default, so
        // setting it on just one of two compared materials counts as a difference.
        if (!material.HasColor(property)) continue;
        const engine::Color c = material.GetColor(property);
        text += fmt::format(" {}=({}, {}, {}, {})", property, c.r, c.g, c.b, c.a);
    }
    for (const char* property :
         {CreatureConstructor::kShineProperty, CreatureConstructor::kMetallicProperty}) {
        if (material.HasFloat(property)) text += fmt::format(" {}={}", property, material.GetFloat(property));
    }
    // The texture is compared by address: creatures in one runtime take a pattern's texture from
    // the same database entry, so equal patterns print the same pointer.
    if (const char* pattern = CreatureConstructor::kPatternProperty; material.HasTexture(pattern)) {
        const engine::Vec2 scale = material.GetTextureScale(pattern);
        const engine::Vec2 offset = material.GetTextureOffset(pattern);
        text +=
            fmt::format(" {}={} x({}, {}) +({}, {})", pattern, fmt::ptr(material.GetTexture(pattern).get()),
                        scale.x, scale.y, offset.x, offset.y);
    }
    for (const std::string& keyword : material.Keywords()) text += " #" + keyword;
    return text;
}

// The materials of a built creature: its own three, and per part instance which material each
// slot holds and what that material says.
std::vector<std::string> Appearance(CreatureConstructor& creature) {
    // Two creatures have different material instances, so pointers cannot be compared between
    // them. The lines name the role a slot's material plays within its own creature, and then its
    // contents.
    std::vector<std::string> lines = {"body " + Describe(*creature.BodyMaterial()),
                                      "primary " + Describe(*creature.PartPrimaryMaterial()),
                                      "secondary " + Describe(*creature.PartSecondaryMaterial())};
    // Follows the creature's own list, so two creatures compare equal only when their parts also
    // stand in the same order.
    for (const auto& part : creature.BodyPartConstructors()) {
        lines.push_back(fmt::format("part {} flipped {} own {} {}", part->Record()->bodyPartID,
                                    part->IsFlipped(), part->IsPrimaryOwn(), part->IsSecondaryOwn()));
        lines.push_back("  own primary " + Describe(*part->OwnPrimaryMaterial()));
        lines.push_back("  own secondary " + Describe(*part->OwnSecondaryMaterial()));
        for (const auto& slot : part->GetRenderer()->SharedMaterials()) {
            // The first match wins, with the shared materials tested before the part's own.
            // "template" stands for a slot that holds none of the four.
            const char* role = slot == creature.PartPrimaryMaterial()     ? "shared primary"
                               : slot == creature.PartSecondaryMaterial() ? "shared secondary"
                               : slot == part->OwnPrimaryMaterial()       ? "own primary"
                               : slot == part->OwnSecondaryMaterial()     ? "own secondary"
                                                                          : "template";
            lines.push_back(fmt::format("  slot {}: {}", role, Describe(*slot)));
        }
    }
    return lines;
}

// The long way an editor takes: bones, each body setter in turn, then each part attached without
// colours and coloured through its own setters.
void BuildBySetters(CreatureConstructor& creature, const CreatureData& data) {
    creature.SetName(data.name);
    const int bones = static_cast<int>(data.bones.size());
    for (int i = 0; i < bones; ++i) {
        const Bone& bone = data.bones[static_cast<std::size_t>(i)];
        // The last argument is true for the final bone only: with three bones it is false, false,
        // true.
        creature.AddBone(i, bone.position, bone.rotation, bone.weight, i == bones - 1);
    }
    // The body's look comes before the parts because the part loop compares against it. The order
    // of these calls is also the order of the recorded events, which the caller compares as a
    // sequence.
    creature.SetPrimaryColour(data.primaryColour);
    creature.SetSecondaryColour(data.secondaryColour);
    creature.SetPattern(data.patternID);
    creature.SetTiling(data.scale);
    creature.SetOffset(data.offset);
    creature.SetShine(data.shine);
    creature.SetMetallic(data.metallic);
    // The squared distance over all four channels, so a difference in alpha alone counts too. A
    // gap of 1e-6 in one channel gives about 1e-12 here.
    auto differs = [](const engine::Color& a, const engine::Color& b) {
        const engine::Color d(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
        return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a >= CreatureData::PRESENCE_THRESHOLD;
    };
    // Parts are added in the order the data class defines for construction, which need not be the
    // record's. The part list and the events would not line up with Construct otherwise.
    for (const AttachedBodyPart* part : CreatureData::InConstructionOrder(data.attachedBodyParts)) {
        BodyPartConstructor* made = creature.AddBodyPart(part->bodyPartID);
        // A failed assertion leaves this helper only; the calling test carries on and compares
        // what was built so far.
        ASSERT_NE(made, nullptr);
        // Attaching hands the record over to the creature, so a copy is given away and the
        // caller's data stays as it was.
        auto bare = part->Clone();
        // Alpha 0 stands for no colour. With the look blanked out, attaching applies the pose and
        // stretch but no recorded look, and the setters below do all the colouring.
        bare->primaryColour = bare->secondaryColour = engine::Color(0, 0, 0, 0);
        bare->shine = bare->metallic = AttachedBodyPart::UNSET_MATERIAL_VALUE;
        made->AttachFromRecord(std::move(bare));
        // Read from the creature rather than from `data`, so a part is compared with the values
        // the body setters really left behind.
        const CreatureData& body = creature.Data();
        // A colour with alpha 0 was never recorded, so the setter is not called and raises no
        // event. One close enough to the body's is set without asking for an own material.
        if (part->primaryColour.a != 0.0f)
            made->SetPrimaryColour(part->primaryColour, differs(part->primaryColour, body.primaryColour));
        if (part->secondaryColour.a != 0.0f)
            made->SetSecondaryColour(part->secondaryColour,
                                     differs(part->secondaryColour, body.secondaryColour));
        // Shine and metallic are compared exactly, without the threshold used for colours.
        if (part->shine != AttachedBodyPart::UNSET_MATERIAL_VALUE)
            made->SetShine(part->shine, part->shine != body.shine);
        if (part->metallic != AttachedBodyPart::UNSET_MATERIAL_VALUE)
            made->SetMetallic(part->metallic, part->metallic != body.metallic);
    }
}

TEST_F(BodyPartConstructorTest, ConstructLeavesTheMaterialsAndEventsOfTheSetterBySetterPath) {
    struct Case {
        const char* name;
        void (*fill)(CreatureData&);
    };
    // The fill functions capture nothing, which is what lets the lambdas convert to plain function
    // pointers.
    const Case cases[] = {
        {"own colours, shine and metallic",
         [](CreatureData& data) {
             data.secondaryColour = engine::Color(0, 0, 1, 1);
             data.patternID = "stripes";
             data.scale = {2, 3};
             data.offset = {0.5f, 0.1f};
             data.shine = 0.7f;
             data.metallic = 0.2f;
             auto horn = Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity());
             horn->primaryColour = engine::Color(0, 1, 0, 1);
             auto shell = Horn(Vec3(0.25f, 0.6f, 0.2f), engine::QuatIdentity(), "shell");
             // The same secondary colour as the body's gives no reason to go own by itself; the
             // shine on the next line does.
             shell->secondaryColour = data.secondaryColour;
             shell->shine = 0.3f;  // differs: both colours go own, starting from the body's
             auto badge = Horn(Vec3(0.3f, 0.6f, 0.2f), engine::QuatIdentity(), "badge");
             badge->primaryColour = engine::Color(1, 1, 0, 1);
             badge->metallic = 0.9f;
             data.attachedBodyParts.push_back(std::move(horn));
             data.attachedBodyParts.push_back(std::move(shell));
             data.attachedBodyParts.push_back(std::move(badge));
         }},
        {"nearly the body's colour, then a shine of its own",
         [](CreatureData& data) {
             data.patternID = "stripes";
             data.shine = 0.4f;
             data.metallic = 0.6f;
             auto horn = Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity());
             // Within about 1e-6 of the body's red, so the colour alone is a near match. The shine
             // of 0.1 against the body's 0.4 is a clear difference and is applied after it.
             horn->primaryColour = engine::Color(1.0f - 1e-6f, 0, 0, 1);
             horn->shine = 0.1f;
             auto shell = Horn(Vec3(0.0f, 0.6f, 0.2f), engine::QuatIdentity(), "shell");  // centred
             shell->primaryColour = engine::Color(0, 0, 1, 1);
             shell->metallic = 0.6f;  // the body's: the secondary stays shared
             data.attachedBodyParts.push_back(std::move(horn));
             data.attachedBodyParts.push_back(std::move(shell));
             // This lamp and the badge after it bring only a pose, so their look has to come from
             // the body and the item.
             data.attachedBodyParts.push_back(Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity(), "lamp"));
             data.attachedBodyParts.push_back(
                 Horn(Vec3(0.2f, 0.6f, 0.3f), engine::QuatIdentity(), "plain-badge"));
         }},
        {"a new record's look, an unknown pattern, the body's values on a part",
         [](CreatureData& data) {
             // Throws away the three bones and the red body from the common start, so the bones
             // are added again below, now four with weights 0, 25, 50 and 75.
             data = CreatureData();
             for (int i = 0; i < 4; ++i)
                 data.bones.emplace_back(Vec3(0, 0.5f, 0.2f * i), engine::QuatIdentity(), 25.0f * i);
             // No pattern has this id, and both ways of building must deal with that alike, down
             // to the id passed to the listener.
             data.patternID = "no such pattern";
             auto shell = Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity(), "shell");
             shell->primaryColour = data.primaryColour;
             shell->secondaryColour = data.secondaryColour;
             shell->shine = data.shine;
             shell->metallic = data.metallic;
             data.attachedBodyParts.push_back(std::move(shell));
             data.attachedBodyParts.push_back(Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity(), "badge"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreatureData data = Spine();
        c.fill(data);

        // Index 0 is built by Construct, index 1 by the single setters. Both get the same
        // placement and the same listeners before any data reaches them.
        CreatureConstructor* built[2] = {};
        // The listeners keep references into this array, so it has to outlive both creatures; they
        // are destroyed at the end of the same pass.
        std::vector<std::string> events[2];
        for (int i = 0; i < 2; ++i) {
            built[i] = engine::Instantiate(MakeCreatureTemplate())->GetComponent<CreatureConstructor>();
            CreatureConstructor& target = *built[i];
            target.GetTransform()->SetPositionAndRotation(Vec3(3, 0, -2), engine::Euler(0, 30, 0));
            std::vector<std::string>& seen = events[i];
            target.OnSetPrimaryColour.AddListener(
                [&seen](const engine::Color&) { seen.push_back("primary"); });
            target.OnSetSecondaryColour.AddListener(
                [&seen](const engine::Color&) { seen.push_back("secondary"); });
            target.OnSetPattern.AddListener(
                [&seen](const std::string& id) { seen.push_back("pattern " + id); });
            target.OnSetTiling.AddListener([&seen](const engine::Vec2&) { seen.push_back("tiling"); });
            target.OnSetOffset.AddListener([&seen](const engine::Vec2&) { seen.push_back("offset"); });
            target.OnSetShine.AddListener([&seen](float) { seen.push_back("shine"); });
            target.OnSetMetallic.AddListener([&seen](float) { seen.push_back("metallic"); });
            // The colour listener can be added only once the part exists. It goes on the main
            // instance alone, so what is compared is the colour events raised there after this
            // moment.
            target.OnConstructBodyPart.AddListener([&seen](engine::GameObject* main, engine::GameObject*) {
                seen.push_back("part");
                main->GetComponent<BodyPartConstructor>()->OnColour.AddListener(
                    [&seen] { seen.push_back("colour"); });
            });
        }
        built[0]->Construct(data);
        BuildBySetters(*built[1], data);

        EXPECT_EQ(Appearance(*built[0]), Appearance(*built[1]));
        EXPECT_EQ(events[0], events[1]);
        // Catches differences that neither the materials nor the events show, such as a value that
        // reached the scene but not the record.
        EXPECT_EQ(engine::ToJson(built[0]->Data()), engine::ToJson(built[1]->Data()));
        for (CreatureConstructor* made : built) engine::DestroyImmediate(made->GetGameObject());
    }
}

TEST_F(BodyPartConstructorTest, ResetPrimaryColourGoesBackToTheSharedOrTheDefaultColour) {
    struct Case {
        const char* id;
        engine::Color recorded;
        engine::Color after;  // the record's primary colour after the reset
    };
    const engine::Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // Three ways back from blue: the horn has a shared slot and ends with no colour in its record,
    // the badge takes its item's green default, and the plain badge, having no default, takes the
    // body's red.
    for (const Case& c : {Case{"horn", blue, engine::Color(0, 0, 0, 0)},
                          Case{"badge", blue, engine::Color(0, 1, 0, 1)}, Case{"plain-badge", blue, red}}) {
        SCOPED_TRACE(c.id);
        CreatureData data = Spine();
        auto part = Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity(), c.id);
        part->primaryColour = c.recorded;
        data.attachedBodyParts.push_back(std::move(part));
        creature->Clear();
        creature->Construct(data);
        BodyPartConstructor& main = Only();
        const bool shared = std::string_view(c.id) == "horn";
        EXPECT_EQ(main.CanMakePrimaryOwn(), false);  // own already, or an own slot
        main.ResetPrimaryColour();
        EXPECT_EQ(main.IsPrimaryOwn(), false);
        EXPECT_EQ(main.CanMakePrimaryOwn(), shared);
        EXPECT_EQ(main.Record()->primaryColour, c.after);
        const auto& material = main.GetRenderer()->SharedMaterials().front();
        if (shared) {
            EXPECT_EQ(material, creature->PartPrimaryMaterial());
            EXPECT_EQ(main.Flipped()->GetRenderer()->SharedMaterials().front(),
                      creature->PartPrimaryMaterial());
        } else {
            // An own-primary slot holds the part's own material before and after the reset; only
            // the colour on it changes. Such a part still does not count as switched to own.
            EXPECT_EQ(material, main.OwnPrimaryMaterial());
            EXPECT_EQ(material->GetColor(CreatureConstructor::kPartColourProperty), c.after);
        }
    }
}

TEST_F(BodyPartConstructorTest, ShaderFollowsTheDeviceAndTheSunBetweenTheMaterialEvents) {
    CreatureData data = Spine();
    data.attachedBodyParts.push_back(Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity(), "badge"));
    creature->Construct(data);
    BodyPartConstructor& main = Only();
    // Reads the slots anew on each call, so a listener using it sees the shaders as they are at
    // the moment of the event.
    auto slotShaders = [&] {
        std::vector<std::string> shaders;
        for (const auto& material : main.GetRenderer()->SharedMaterials())
            shaders.push_back(material->Shader());
        return shaders;
    };
    // Built on the default (desktop) device; the slot that keeps its shader keeps it.
    EXPECT_EQ(slotShaders(), (std::vector<std::string>{BodyPartConstructor::kDesktopShader, "Glass"}));

    std::vector<std::string> seen;
    // The shader is noted together with the event, which proves the timing: the first event must
    // still see the old shader and the second the new one.
    main.OnChangingMaterials.AddListener([&] { seen.push_back("changing:" + slotShaders().front()); });
    main.OnChangeMaterials.AddListener([&] { seen.push_back("changed:" + slotShaders().front()); });
    engine::Light* sun = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    struct Case {
        engine::DeviceType device;
        engine::LightType sunType;
        bool sunOn;
        const char* shader;
    };
    // Only a handheld device with an enabled directional light draws lit. Switching the light off
    // or making it a point light gives the unlit shader, and the desktop device ignores the sun.
    const Case cases[] = {
        {engine::DeviceType::Handheld, engine::LightType::Directional, true,
         BodyPartConstructor::kHandheldLitShader},
        {engine::DeviceType::Handheld, engine::LightType::Directional, false,
         BodyPartConstructor::kHandheldUnlitShader},
        {engine::DeviceType::Handheld, engine::LightType::Point, true,
         BodyPartConstructor::kHandheldUnlitShader},
        {engine::DeviceType::Desktop, engine::LightType::Directional, true,
         BodyPartConstructor::kDesktopShader},
    };
    std::string previous = BodyPartConstructor::kDesktopShader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        // Device and sun are set up before the materials are assigned, because the shader is
        // chosen from their state during that call.
        runtime.Get<engine::SystemInfo>().SetDeviceType(c.device);
        sun->SetType(c.sunType);
        sun->SetEnabled(c.sunOn);
        seen.clear();
        main.AssignMaterials();
        EXPECT_EQ(seen,
                  (std::vector<std::string>{"changing:" + previous, std::string("changed:") + c.shader}));
        EXPECT_EQ(slotShaders(), (std::vector<std::string>{c.shader, "Glass"}));
        // The part must still know it has a primary slot after repeated assignments, when the
        // renderer no longer holds the template's material there.
        EXPECT_TRUE(main.HasPrimaryColour());
        previous = c.shader;
    }
}

TEST_F(BodyPartConstructorTest, PartLightsBeyondTheCreaturesLimitAreSwitchedOff) {
    CreatureData data = Spine();
    // All three sit at x = 0.2, well off centre, so each has an active twin and the creature ends
    // up with six lights.
    for (int i = 0; i < 3; ++i)
        data.attachedBodyParts.push_back(Horn(Vec3(0.2f, 0.6f, 0.1f * i), engine::QuatIdentity(), "lamp"));
    creature->Construct(data);
    auto shining = [&] {
        int on = 0;
        for (const auto& light : creature->Lights()) on += light->IsOn() ? 1 : 0;
        return on;
    };
    ASSERT_EQ(creature->Lights().size(), 6u);  // each instance carries one
    EXPECT_EQ(shining(), creature->maxLightSources);
    // The limit switches off lights, not parts: an instance whose light is off stays visible.
    for (const auto& part : creature->BodyPartConstructors()) EXPECT_TRUE(part->IsActive());
    // Detaching one part removes its twin too, so instances and lights both drop from six to four.
    Only().Detach();
    EXPECT_EQ(creature->BodyPartConstructors().size(), 4u);
    EXPECT_EQ(creature->Lights().size(), 4u);
}

TEST_F(BodyPartConstructorTest, ConstructThenCaptureGivesTheRecordBackAndOutOfSpineBonesUseTheRoot) {
    CreatureData data = Spine();
    const engine::Quat q = glm::normalize(engine::Quat(0.9f, 0.0f, 0.4f, 0.1f));
    data.attachedBodyParts.push_back(Horn(Vec3(0.3f, 0.55f, 0.19f), q));  // nearest bone: 1
    // The spine has bones 0 to 2, so these indices lie just below and well above it. Both parts
    // must hang from the creature's root.
    for (int index : {-1, 7}) {
        auto stray = Horn(Vec3(0.2f, 0.5f, 0.41f), engine::QuatIdentity());  // nearest bone: 2
        stray->boneIndex = index;
        data.attachedBodyParts.push_back(std::move(stray));
    }
    creature->Construct(data);
    ASSERT_EQ(creature->Data().attachedBodyParts.size(), 3u);
    for (const auto& part : creature->BodyPartConstructors()) {
        // Skips the twins and the one part with a valid bone, leaving the mains of the two strays.
        if (part->IsFlipped() || part->Record()->boneIndex == 1) continue;
        EXPECT_EQ(part->GetTransform()->Parent(), creature->GetTransform());
    }
    // Works the bone out from the pose instead of keeping the recorded index: at z = 0.41 the
    // strays are nearest to the last bone, at z = 0.4, so -1 and 7 both become 2.
    creature->CaptureData();
    const auto& captured = creature->Data().attachedBodyParts;
    const int nearest[] = {1, 2, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AttachedBodyPart& want = *data.attachedBodyParts[i];
        const AttachedBodyPart& got = *captured[i];
        // Shows that the captured list kept its order, so the values compared below belong to the
        // same part.
        EXPECT_EQ(got.GUID, want.GUID);
        EXPECT_EQ(got.boneIndex, nearest[i]);
        // The position went into world space and back through the creature's turn, so rounding is
        // allowed for. The scale is expected back exactly.
        EXPECT_NEAR(glm::distance(got.serializableTransform.position, want.serializableTransform.position),
                    0.0f, 1e-5f);
        EXPECT_NEAR(
            std::fabs(glm::dot(got.serializableTransform.rotation, want.serializableTransform.rotation)),
            1.0f, 1e-5f);
        EXPECT_EQ(got.serializableTransform.scale, want.serializableTransform.scale);
    }
}

TEST_F(BodyPartConstructorTest, APartThisPeerLacksIsSkippedWithOneWarning) {
    CreatureData data = Spine();
    auto unknown = Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity());
    unknown->bodyPartID = "ghost";
    data.attachedBodyParts.push_back(std::move(unknown));
    data.attachedBodyParts.push_back(Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity()));
    engine::LogCapture log;
    creature->Construct(data);
    // The horn and its twin. The unknown part stops neither the parts after it nor the creature,
    // and its record is dropped from the creature's data as well.
    EXPECT_EQ(creature->BodyPartConstructors().size(), 2u);
    EXPECT_EQ(creature->Data().attachedBodyParts.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(BodyPartConstructorTest, LoadOnStartBuildsOnlyWhatTheValidatorAdmitsAndLogsWhy) {
    CreatureData valid = Spine();
    valid.attachedBodyParts.push_back(Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity()));
    // Without the gate these would build a partless creature or a creature missing a part.
    CreatureData unknownPart = valid;
    // Comes after a part that can be built, so the zero part count expected below shows that the
    // whole record is refused, not just the missing part.
    unknownPart.attachedBodyParts.push_back(Horn(Vec3(0.2f, 0.6f, 0.4f), engine::QuatIdentity(), "ghost"));
    CreatureData oneBone = valid;
    oneBone.bones.resize(1);
    // Keeps the part on the one remaining bone, so that the number of bones is the only thing
    // wrong with this record. The edit must not reach `valid`, which is turned into text further
    // down.
    oneBone.attachedBodyParts.front()->boneIndex = 0;
    CreatureData hugeScale = valid;
    hugeScale.attachedBodyParts.front()->serializableTransform.scale = Vec3(1, 50, 1);
    struct Case {
        const char* what;
        std::string text;
        std::string reason;  // empty: the record is built
    };
    const Case cases[] = {
        {"valid", engine::ToJson(valid), ""},
        {"unknown part", engine::ToJson(unknownPart), "Unknown body part 'ghost'"},
        {"one bone", engine::ToJson(oneBone), "The creature has 1 bones (at least 2)"},
        {"scale", engine::ToJson(hugeScale), "Part 'horn': scale (1, 50, 1) is outside"},
        {"not a record", "{\"bones\": 3}", "cannot read its creature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        creature->Clear();
        // Taken after clearing, so it holds whatever name clearing leaves. A refused record must
        // not change it.
        const std::string clearedName = creature->Data().name;
        engine::LogCapture log;
        auto* loader = engine::GameObject::Create("loader")->AddComponent<LoadOnStart>();
        // The text and the creature are set before the runtime steps, since the loader does its
        // work in that step. Loaders of earlier cases are not removed here, so the zero counts
        // also need the one that built not to build again.
        loader->data = std::make_shared<const std::string>(c.text);
        loader->creature = creature;
        runtime.Step(1);
        const bool built = c.reason.empty();
        EXPECT_EQ(creature->BodyPartConstructors().size(), built ? 2u : 0u);
        EXPECT_EQ(creature->BoneCount(), built ? 3 : 0);
        EXPECT_EQ(creature->Data().name, built ? "Spine" : clearedName);
        // One error in total, and the check below finds the expected reason in it, so a refusal is
        // reported once and without follow-up errors.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), built ? 0 : 1);
        if (!built) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, c.reason), 1) << "the reason is logged";
        }
    }
}

TEST_F(BodyPartConstructorTest, LoadOnStartWithoutItemDatabasesBuildsNothing) {
    CreatureData data = Spine();
    data.attachedBodyParts.push_back(Horn(Vec3(0.2f, 0.6f, 0.2f), engine::QuatIdentity()));
    // Removed before the loader's step. The record itself is the same as the valid one in the test
    // above, so the missing databases are the only cause for building nothing.
    engine::DestroyImmediate(DatabaseManager::In(runtime)->GetGameObject());
    engine::LogCapture log;
    auto* loader = engine::GameObject::Create("loader")->AddComponent<LoadOnStart>();
    loader->data = std::make_shared<const std::string>(engine::ToJson(data));
    loader->creature = creature;
    runtime.Step(1);
    EXPECT_EQ(creature->BoneCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no item databases"), 1);
}

}  // namespace
}  // namespace vexmold
