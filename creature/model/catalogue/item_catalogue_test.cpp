/*
 * Tests the item catalogue from two sides. One group loads the real catalogue document once,
 * shares it between its tests, and compares the parts, patterns and abilities with the raw JSON,
 * with the meshes in the part templates and with a DatabaseManager. The other group passes small
 * hand-written documents to ItemCatalogue::Parse, or unusual paths to LoadFile, and expects
 * problems to come back in the issues list while good entries still load. Tests that instantiate
 * templates or create game objects open a Runtime and a Scope first and keep both alive until they
 * end.
 */
#include "creature/model/catalogue/item_catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "creature/model/body_part_kinds.h"
#include "creature/model/catalogue/part_mesh_builder.h"
#include "creature/model/item_databases.h"
#include "engine/log/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/testing/temporary_folder.h"

namespace vexmold {
namespace {

const std::filesystem::path kCataloguePath =
    std::filesystem::path(VEXMOLD_CONTENT_DIR) / ItemCatalogue::kFileName;

// Parses the document without going through ItemCatalogue, so a test can compare what was loaded
// with what was written. A file that can't be opened reads as empty input, on which parse throws,
// and the calling test fails with that exception.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Holds one catalogue for the whole suite, because loading it builds every item. The tests share
// that single object, so none of them may change it, or the outcome would depend on the order they
// run in.
class BuiltInCatalogueTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Problems in the document don't stop it here:
    // they are collected in `issues`, which the first test turns into failures.
    static void SetUpTestSuite() { catalogue = new ItemCatalogue(ItemCatalogue::LoadFile(kCataloguePath)); }
    static void TearDownTestSuite() {
        delete catalogue;
        catalogue = nullptr;
    }
    // Static because GoogleTest makes a new fixture object for each test, and an ordinary member
    // would not survive from one to the next.
    static ItemCatalogue* catalogue;
};
ItemCatalogue* BuiltInCatalogueTest::catalogue = nullptr;

TEST_F(BuiltInCatalogueTest, LoadsWithoutIssuesAndCoversEveryKind) {
    // ADD_FAILURE doesn't end the test, so one run lists all the issues of the document and not
    // just the first.
    for (const auto& issue : catalogue->issues) ADD_FAILURE() << issue.id << ": " << issue.message;

    std::map<std::string, int> perCategory;
    std::set<Diet> mouthDiets;
    for (const auto& part : catalogue->bodyParts) {
        ++perCategory[std::string(part->CategoryName())];
        // The diet belongs to Mouth alone, so the cast picks out the mouths and gives null for
        // other parts.
        if (auto* mouth = dynamic_cast<Mouth*>(part.get())) mouthDiets.insert(mouth->diet);
        EXPECT_GE(part->complexity, 1) << part->Name();
    }
    // A category without parts has no entry in the map, so the loop below can't notice that it is
    // absent; this count does. The loop then asks for at least two parts in each category that was
    // found.
    EXPECT_EQ(perCategory.size(), 12u);
    for (const auto& [category, count] : perCategory) EXPECT_GE(count, 2) << category;
    // Compared as a whole set: at least one mouth is needed for each of the three diets, however
    // many mouths share one.
    EXPECT_EQ(mouthDiets, (std::set<Diet>{Diet::Omnivore, Diet::Carnivore, Diet::Herbivore}));
    EXPECT_GE(catalogue->patterns.size(), 12u);

    std::set<std::string> kinds;
    for (const auto& ability : catalogue->abilities) kinds.insert(ability->kind);
    // The sets must match both ways. A kind that loses its last ability in the document fails, and
    // so does a kind that is new to the document until it is added here.
    const std::set<std::string> expected = {
        "Jump",   "Flap",      "Sprint",      "Dive",  "Swim",    "Walk",  "Bite", "Spin",
        "Charge", "Stomp",     "Strike",      "Growl", "Whistle", "Dance", "Emit", "BreatheFire",
        "Launch", "Shoot",     "Spit",        "Throw", "Hold",    "Drop",  "Eat",  "Command",
        "Ping",   "Luminesce", "NightVision", "See",   "Smell",   "Hear"};
    EXPECT_EQ(kinds, expected);
}

TEST_F(BuiltInCatalogueTest, EveryBodyPartBuildsItsTemplateWithTheStretchShapesItAllows) {
    engine::Runtime runtime;
    // Declared after the runtime and therefore destroyed before it, so the scope never outlives
    // what it refers to.
    engine::Runtime::Scope scope(runtime);
    for (const auto& part : catalogue->bodyParts) {
        SCOPED_TRACE(part->Name());
        for (auto type : {TemplateType::Constructible, TemplateType::Animatable, TemplateType::Editable}) {
            // ASSERT leaves the test at once, which keeps the dereference of the constructible
            // template below from meeting a null pointer.
            ASSERT_NE(part->templates.GetTemplate(type), nullptr);
        }
        engine::GameObject* instance = engine::Instantiate(*part->templates.constructible);
        std::shared_ptr<engine::Mesh> mesh;
        const engine::Renderer* renderer = nullptr;
        // A skinned renderer marks a part built as a limb; other parts carry a MeshFilter and a
        // MeshRenderer. Both branches fill `mesh` and `renderer`, so the checks after them serve
        // either sort. A skinned part has to be a Limb.
        if (auto* skinned = instance->GetComponentInChildren<engine::SkinnedMeshRenderer>()) {
            mesh = skinned->SharedMesh();
            renderer = skinned;
            ASSERT_NE(dynamic_cast<Limb*>(part.get()), nullptr);
            EXPECT_EQ(skinned->Bones().size(), mesh->Bindposes().size());
            // The bulge shape of bone b must sit at blend shape index b, so that a bone number can
            // be used directly as a shape index. This holds while BuildLimbMesh adds the bulges
            // before any stretch shapes are appended.
            for (std::size_t b = 0; b < skinned->Bones().size(); ++b) {
                EXPECT_EQ(mesh->GetBlendShapeName(static_cast<int>(b)),
                          LimbBulgeShapeName(static_cast<int>(b)));
            }
        } else {
            auto* filter = instance->GetComponentInChildren<engine::MeshFilter>();
            ASSERT_NE(filter, nullptr);
            mesh = filter->SharedMesh();
            renderer = instance->GetComponentInChildren<engine::MeshRenderer>();
        }
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->VertexCount(), 0);
        // Submesh s is drawn with material s, so the two counts have to agree. The loop below also
        // rejects a submesh without triangles, which would be a material slot that draws nothing.
        EXPECT_EQ(renderer->SharedMaterials().size(), static_cast<std::size_t>(mesh->SubMeshCount()));
        for (int s = 0; s < mesh->SubMeshCount(); ++s)
            EXPECT_FALSE(mesh->GetTriangles(s).empty()) << "submesh " << s;

        // In the order x, y, z, because the position in this array is also the axis number given
        // to StretchShapeName.
        const Transformation axes[3] = {Transformation::StretchX, Transformation::StretchY,
                                        Transformation::StretchZ};
        for (int axis = 0; axis < 3; ++axis) {
            const bool allowed = HasFlags(part->transformations, axes[axis]);
            for (bool positive : {false, true}) {
                // Checks presence and absence alike. A part that allows only StretchY must have
                // both y shapes, negative and positive, and none of the four for x and z.
                EXPECT_EQ(mesh->GetBlendShapeIndex(StretchShapeName(axis, positive)) >= 0, allowed)
                    << "axis " << axis;
            }
        }
        engine::DestroyImmediate(instance);
    }
}

TEST_F(BuiltInCatalogueTest, PatternsHaveTheirDeclaredSizeAndAbilitiesTheirKeys) {
    // The expected sizes come from the raw document, so a generator that ignored the declared size
    // would be caught.
    const nlohmann::json document = ReadJson(kCataloguePath);
    std::map<std::string, std::pair<int, int>> declared;
    for (const auto& entry : document["patterns"])
        declared[entry["id"]] = {entry["size"][0], entry["size"][1]};
    // Ids are the map's keys, so a repeated id would shrink `declared`, and a pattern that failed
    // to load would shrink the other side. Equal counts also mean the loop below visits as many
    // patterns as were declared.
    ASSERT_EQ(declared.size(), catalogue->patterns.size());
    for (const auto& pattern : catalogue->patterns) {
        ASSERT_NE(pattern->texture, nullptr);
        // at() throws for a name that isn't a declared id, so this also ties each pattern's name
        // to its id in the document.
        EXPECT_EQ(pattern->texture->Width(), declared.at(pattern->Name()).first) << pattern->Name();
        EXPECT_EQ(pattern->texture->Height(), declared.at(pattern->Name()).second) << pattern->Name();
        EXPECT_NE(pattern->Icon(), nullptr);
    }
    for (const auto& ability : catalogue->abilities) {
        // These six kinds are the passive ones; any other kind must report false. NightVision is
        // not among them, although See and Luminesce are.
        const bool passive = ability->kind == "Walk" || ability->kind == "Swim" || ability->kind == "See" ||
                             ability->kind == "Smell" || ability->kind == "Hear" ||
                             ability->kind == "Luminesce";
        EXPECT_EQ(ability->IsPassive(), passive) << ability->Name();
    }
}

TEST_F(BuiltInCatalogueTest, RegistersEveryItemForLookUp) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    auto* manager = engine::GameObject::Create("databases")->AddComponent<DatabaseManager>();
    // Hands the items of the shared catalogue to a manager that lives in this test's own runtime.
    catalogue->Register(*manager);
    std::shared_ptr<BodyPart> part;
    EXPECT_TRUE(manager->TryGetDatabaseEntry(item_databases::kBodyParts, "leg-stout", part));
    // The entry is fetched as a BodyPart but must still be a Leg underneath, so registering may
    // not reduce it to its base type.
    EXPECT_TRUE(dynamic_cast<Leg*>(part.get()));
    EXPECT_TRUE(dynamic_cast<Leg*>(part.get())->canAttachExtremity);
    EXPECT_NE(manager->GetDatabaseEntry<Pattern>(item_databases::kPatterns, "stripes-broad"), nullptr);
    // The id exists in this database, but as a body part. Asking for it as a Pattern has to give
    // null and not a wrongly typed pointer.
    EXPECT_EQ(manager->GetDatabaseEntry<Pattern>(item_databases::kBodyParts, "leg-stout"), nullptr);
    EXPECT_EQ(manager->GetDatabaseEntry<Ability>(item_databases::kAbilities, "jump")->performKeybind,
              Keybind(engine::KeyCode::Space));
    // With equal counts no part was dropped on the way in, and none replaced another under the
    // same id.
    EXPECT_EQ(manager->GetDatabase(item_databases::kBodyParts).objects.size(), catalogue->bodyParts.size());
}

// Seen from the front, the middle of each pupil shows the pupil, not the eyeball it sits on.
TEST_F(BuiltInCatalogueTest, PupilsShowInFrontOfTheirEyeballs) {
    engine::Runtime runtime;
    engine::Runtime::Scope scope(runtime);
    // The raw document is needed to find which slot is called "Pupil". A slot's place in
    // "materials" is also its submesh number: with Pupil second in the list, `pupil` is 1.
    const nlohmann::json document = ReadJson(kCataloguePath);
    int eyes = 0;
    for (const auto& entry : document["bodyParts"]) {
        const auto& slots = entry["materials"];
        const auto found = std::find(slots.begin(), slots.end(), "Pupil");
        if (found == slots.end()) continue;
        const int pupil = static_cast<int>(found - slots.begin());
        const std::string id = entry["id"];
        SCOPED_TRACE(id);
        const auto part = std::find_if(catalogue->bodyParts.begin(), catalogue->bodyParts.end(),
                                       [&](const auto& p) { return p->Name() == id; });
        ASSERT_NE(part, catalogue->bodyParts.end());
        engine::GameObject* instance = engine::Instantiate(*(*part)->templates.constructible);
        const engine::Mesh& mesh = *instance->GetComponentInChildren<engine::MeshFilter>()->SharedMesh();
        const auto& v = mesh.Vertices();
        // The bounds start inside out, so the first vertex replaces both. Converting to Vec2 drops
        // z, which leaves the outline as seen along the z axis.
        engine::Vec2 low(1e9f), high(-1e9f);
        for (std::uint32_t i : mesh.GetTriangles(pupil)) {
            low = glm::min(low, engine::Vec2(v[i]));
            high = glm::max(high, engine::Vec2(v[i]));
        }
        const engine::Vec2 centre = (low + high) * 0.5f;
        const engine::Vec2 half = (high - low) * 0.5f;
        // Rays along -z through a grid over the inner part of the pupil's outline.
        int rays = 0, missed = 0;
        for (int gy = -6; gy <= 6; ++gy) {
            for (int gx = -6; gx <= 6; ++gx) {
                // The grid has 13 by 13 points, with u running from -1 to 1 across the outline.
                // Points further than 0.8 from the middle are skipped, to stay clear of the rim:
                // (4, 2) has a squared length of 20/36 = 0.56 and is kept, (5, 0) has 25/36 = 0.69
                // and is not. That leaves 69 rays.
                const engine::Vec2 u(gx / 6.0f, gy / 6.0f);
                if (glm::dot(u, u) > 0.8f * 0.8f) continue;
                const engine::Vec2 at = centre + u * half;
                // The viewer looks along -z, so the nearest surface is the one with the largest z.
                // `hit` stays -1 when a ray meets nothing, which counts as a miss.
                float nearest = -1e9f;
                int hit = -1;
                for (int s = 0; s < mesh.SubMeshCount(); ++s) {
                    const auto& t = mesh.GetTriangles(s);
                    for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
                        const engine::Vec3 &a = v[t[k]], &b = v[t[k + 1]], &c = v[t[k + 2]];
                        // Twice the signed area of the triangle as seen from the front. A triangle
                        // seen edge-on has almost none and would make the divisions below blow up.
                        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
                        if (std::abs(area) < 1e-12f) continue;
                        // Barycentric weights of b and c; that of a is 1 - wb - wc. The sign of
                        // the area cancels out, so triangles count whichever way they are wound.
                        const float wb = ((at.x - a.x) * (c.y - a.y) - (c.x - a.x) * (at.y - a.y)) / area;
                        const float wc = ((b.x - a.x) * (at.y - a.y) - (at.x - a.x) * (b.y - a.y)) / area;
                        if (wb < 0.0f || wc < 0.0f || wb + wc > 1.0f) continue;
                        const float z = a.z + wb * (b.z - a.z) + wc * (c.z - a.z);
                        // Strictly greater, so on a tie the earlier submesh wins: a pupil lying
                        // exactly level with an eyeball in a lower slot counts as hidden.
                        if (z > nearest) nearest = z, hit = s;
                    }
                }
                ++rays;
                missed += hit == pupil ? 0 : 1;
            }
        }
        EXPECT_EQ(missed, 0) << "of " << rays << " rays through the pupil";
        engine::DestroyImmediate(instance);
        ++eyes;
    }
    // Without this, the test would pass with nothing checked if no part had a slot of that name.
    EXPECT_GE(eyes, 2);
}

// One good entry per section beside broken ones.
constexpr const char* kBrokenCatalogue = R"({
  "materials": [{"name": "Skin"}, {"name": "Skin"}, {"name": "Bad", "colour": [2, 0, 0]}],
  "abilities": [
    {"id": "hop", "kind": "Jump", "name": "ability.hop", "keybind": "jump"},
    {"id": "fly", "kind": "Teleport", "name": "ability.fly"},
    {"id": "zap", "kind": "Bite", "name": "ability.zap", "keybind": "zap"},
    {"kind": "Bite", "name": "no id"}
  ],
  "patterns": [
    {"id": "lines", "generator": "stripes", "size": [16, 16]},
    {"id": "plaid", "generator": "plaid", "size": [16, 16]},
    {"id": "giant", "generator": "dots", "size": [100000, 16]},
    {"id": "sizeless", "generator": "dots"},
    {"id": "count-zero", "generator": "dots", "size": [16, 16], "count": 0}
  ],
  "bodyParts": [
    {"id": "nub", "kind": "Detail", "materials": ["Skin"], "abilities": ["hop"],
     "mesh": {"generator": "shapes", "shapes": [{"shape": "sphere", "radius": 0.1}]}},
    {"id": "nub", "kind": "Detail", "materials": ["Skin"], "mesh": {"generator": "shapes", "shapes": [{"shape": "sphere"}]}},
    {"id": "meshless", "kind": "Tail", "materials": ["Skin"]},
    {"id": "blob", "kind": "Detail", "materials": ["Skin"], "mesh": {"generator": "clay"}},
    {"id": "cube", "kind": "Detail", "materials": ["Skin"], "mesh": {"generator": "shapes", "shapes": [{"shape": "cube"}]}},
    {"id": "hopless", "kind": "Detail", "materials": ["Skin"], "abilities": ["fly"],
     "mesh": {"generator": "shapes", "shapes": [{"shape": "sphere"}]}},
    {"id": "dietless", "kind": "Mouth", "materials": ["Skin"], "mesh": {"generator": "shapes", "shapes": [{"shape": "sphere"}]}},
    {"id": "stiff-leg", "kind": "Leg", "materials": ["Skin"], "mesh": {"generator": "shapes", "shapes": [{"shape": "sphere"}]}},
    {"id": "heavy", "kind": "Detail", "weight": "lots", "materials": ["Skin"], "mesh": {"generator": "shapes", "shapes": [{"shape": "sphere"}]}},
    {"id": "wrong-slot", "kind": "Detail", "materials": ["Skin"],
     "mesh": {"generator": "shapes", "shapes": [{"shape": "sphere", "material": 1}]}},
    {"id": "mirror", "kind": "Detail", "materials": ["Skin"], "transformations": ["Mirror"],
     "mesh": {"generator": "shapes", "shapes": [{"shape": "sphere"}]}},
    "not an object"
  ]
})";

TEST(ItemCatalogueTest, BrokenEntriesAreReportedWithTheirIdAndSkipped) {
    // Must exist before Parse runs, since the warnings are logged while parsing.
    engine::LogCapture log;
    const ItemCatalogue catalogue = ItemCatalogue::Parse(kBrokenCatalogue);

    ASSERT_EQ(catalogue.materials.size(), 1u);
    ASSERT_EQ(catalogue.abilities.size(), 1u);
    ASSERT_EQ(catalogue.patterns.size(), 1u);
    ASSERT_EQ(catalogue.bodyParts.size(), 1u);
    // Two entries are called "nub", and only the first lists an ability. The check on abilities
    // below therefore shows that the first one wins and the repeat is dropped. It compares
    // pointers: the part shares the catalogue's own ability object.
    EXPECT_EQ(catalogue.bodyParts[0]->Name(), "nub");
    EXPECT_EQ(catalogue.bodyParts[0]->abilities.at(0), catalogue.abilities[0]);

    std::map<std::string, std::string> issues;
    // Messages for the same id are joined, not overwritten, so no text is lost if an entry is
    // reported more than once.
    for (const auto& issue : catalogue.issues) issues[issue.id] += issue.message;
    // Entries without a usable id are named by section and position, counted from 0: "abilities
    // entry 3" is the fourth ability. "hopless" shows a knock-on effect, as it names the ability
    // "fly", which was itself rejected and so is unknown to body parts.
    const std::map<std::string, std::string> expected = {
        {"Skin", "used twice"},
        {"Bad", "\"colour\""},
        {"fly", "unknown ability kind"},
        {"zap", "unknown key binding"},
        {"abilities entry 3", "\"id\" is missing"},
        {"plaid", "unknown pattern generator"},
        {"giant", "\"size\""},
        {"sizeless", "\"size\" is missing"},
        {"count-zero", "\"count\""},
        {"nub", "used twice"},
        {"meshless", "\"mesh\" is missing"},
        {"blob", "unknown mesh generator"},
        {"cube", "unknown shape"},
        {"hopless", "unknown ability \"fly\""},
        {"dietless", "\"diet\" is missing"},
        {"stiff-leg", "\"limb\" generator"},
        {"heavy", "\"weight\" must be a number"},
        {"wrong-slot", "\"material\""},
        {"mirror", "unknown transformation"},
        {"bodyParts entry 11", "must be an object"},
    };
    for (const auto& [id, text] : expected) {
        ASSERT_TRUE(issues.count(id)) << "no issue for " << id;
        EXPECT_NE(issues[id].find(text), std::string::npos) << id << ": " << issues[id];
    }
    // The loop above only proves that the expected issues are there. The equal count rules out
    // extra ones, and the next check asks for exactly one logged warning per issue.
    EXPECT_EQ(catalogue.issues.size(), expected.size());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), static_cast<int>(expected.size()));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'cube'"), 1);
}

TEST(ItemCatalogueTest, UnreadableDocumentsLoadNothing) {
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // Covers a truncated document, a wrong root type, a hundred nested arrays and a section of the
    // wrong type. Each must end in a single issue and no parts, without an exception.
    for (const std::string& text : {std::string("{\"bodyParts\": ["), std::string("[]"), deep,
                                    std::string(""), std::string("{\"bodyParts\": {}}")}) {
        const ItemCatalogue catalogue = ItemCatalogue::Parse(text);
        EXPECT_TRUE(catalogue.bodyParts.empty());
        ASSERT_EQ(catalogue.issues.size(), 1u) << text;
        EXPECT_EQ(catalogue.issues[0].id, "");
    }
    const ItemCatalogue missing = ItemCatalogue::LoadFile("/nonexistent/items.json");
    ASSERT_EQ(missing.issues.size(), 1u);
    // Compares addresses: DocumentIssue points into the catalogue's own `issues`, so the pointer
    // is good only as long as that catalogue lives.
    ASSERT_EQ(missing.DocumentIssue(), &missing.issues[0]);
    EXPECT_EQ(missing.issues[0].message, "no such file");
}

TEST(ItemCatalogueTest, OnlyARegularFileIsRead) {
    engine::TemporaryFolder folder;
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here.
    // LoadFile must therefore look at the file type before opening, or this test would hang.
    ASSERT_EQ(::mkfifo((folder / "items.json").c_str(), 0600), 0);
    const ItemCatalogue fifo = ItemCatalogue::LoadFile(folder / "items.json");
    ASSERT_NE(fifo.DocumentIssue(), nullptr);
    EXPECT_EQ(fifo.DocumentIssue()->message, "not a regular file");
    // The temporary catalogue lives until the end of the full expression, so the pointer is still
    // valid while the message is compared.
    EXPECT_EQ(ItemCatalogue::LoadFile(folder.Path()).DocumentIssue()->message, "not a regular file");
}

}  // namespace
}  // namespace vexmold

namespace vexmold {
namespace {

TEST(ItemCatalogueTest, BudgetsStopARunawayCatalogue) {
    nlohmann::json document;
    for (int i = 0; i < 9; ++i) {
        // The document starts as null: indexing makes it an object, and push_back makes the
        // section an array.
        document["patterns"].push_back(
            {{"id", "big-" + std::to_string(i)}, {"generator", "checker"}, {"size", {1024, 1024}}});
    }
    const ItemCatalogue catalogue = ItemCatalogue::Parse(document.dump());
    // Eight patterns of 1024 by 1024, or 8 × 1,048,576 = 8,388,608 pixels, still load. The ninth,
    // "big-8", is refused on its own, and those before it are kept.
    EXPECT_EQ(catalogue.patterns.size(), 8u);
    ASSERT_EQ(catalogue.issues.size(), 1u);
    EXPECT_EQ(catalogue.issues[0].id, "big-8");
    EXPECT_NE(catalogue.issues[0].message.find("budget"), std::string::npos);
}

}  // namespace
}  // namespace vexmold
