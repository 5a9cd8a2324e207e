/*
 * Turns a JSON document into ready-made materials, abilities, patterns and body parts, and can
 * then put the last three into the item databases. Control runs from LoadFile through Parse, which
 * refuses documents that are too large, too deeply nested or malformed, to a Loader that walks the
 * four sections in a fixed order. For an entry, a Fields reader checks types and ranges, and the
 * entry's own method then builds the item and appends it to the catalogue as its last step. Errors
 * travel back as strings, where an empty string means success, and end up in the catalogue's issue
 * list. Body parts refer to materials and abilities by name, so those sections have to be loaded
 * first.
 */
#include "creature/model/catalogue/item_catalogue.h"

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "creature/model/body_part_kinds.h"
#include "creature/model/catalogue/part_mesh_builder.h"
#include "creature/model/catalogue/part_template_builder.h"
#include "creature/model/catalogue/pattern_generator.h"
#include "creature/model/item_databases.h"
#include "engine/log/log.h"
#include "engine/storage/text_file.h"
#include "profile/keybindings/keybindings.h"

namespace vexmold {

namespace {

using Json = nlohmann::ordered_json;
using engine::Color;
using engine::Vec3;

// The ability kinds that the creature runtime gives behaviour to.
const std::set<std::string, std::less<>>& AbilityKinds() {
    // AbilityEntry refuses a kind that is not in this set, so a new kind must be added here before
    // a catalogue can use it. The comparison is exact, including upper and lower case.
    static const std::set<std::string, std::less<>> kinds = {
        "Jump",   "Flap",      "Sprint",      "Dive",  "Swim",    "Walk",  "Bite", "Spin",
        "Charge", "Stomp",     "Strike",      "Growl", "Whistle", "Dance", "Emit", "BreatheFire",
        "Launch", "Shoot",     "Spit",        "Throw", "Hold",    "Drop",  "Eat",  "Command",
        "Ping",   "Luminesce", "NightVision", "See",   "Smell",   "Hear"};
    return kinds;
}

// Builds the concrete class for a kind, which matters later: BodyPartEntry uses dynamic_cast on
// the result to decide whether a diet, an extremity flag or a limb mesh applies. An unknown kind
// gives null, which the caller must turn into an error before using the part.
std::shared_ptr<BodyPart> MakeBodyPart(std::string_view kind, const std::string& id) {
    if (kind == "Detail") return std::make_shared<Detail>(id);
    if (kind == "Tail") return std::make_shared<Tail>(id);
    if (kind == "Weapon") return std::make_shared<Weapon>(id);
    if (kind == "Wing") return std::make_shared<Wing>(id);
    if (kind == "Foot") return std::make_shared<Foot>(id);
    if (kind == "Hand") return std::make_shared<Hand>(id);
    if (kind == "Ear") return std::make_shared<Ear>(id);
    if (kind == "Eye") return std::make_shared<Eye>(id);
    if (kind == "Nose") return std::make_shared<Nose>(id);
    if (kind == "Mouth") return std::make_shared<Mouth>(id);
    if (kind == "Arm") return std::make_shared<Arm>(id);
    if (kind == "Leg") return std::make_shared<Leg>(id);
    return nullptr;
}

// Gives the flag for one exact, case-sensitive name, or nothing if the name is unknown. The caller
// combines the flags with a bitwise or, so naming one twice changes nothing.
std::optional<Transformation> ParseTransformation(std::string_view name) {
    static constexpr std::pair<std::string_view, Transformation> kNames[] = {
        {"Pivot", Transformation::Pivot},       {"PivotXY", Transformation::PivotXY},
        {"Rotate", Transformation::Rotate},     {"Scale", Transformation::Scale},
        {"StretchX", Transformation::StretchX}, {"StretchY", Transformation::StretchY},
        {"StretchZ", Transformation::StretchZ},
    };
    for (const auto& [text, flag] : kNames) {
        if (text == name) return flag;
    }
    return std::nullopt;
}

// "None" is a valid diet and comes back as a value. The empty optional stands for an unknown word,
// so callers have to test the optional and not compare with Diet::None.
std::optional<Diet> ParseDiet(std::string_view name) {
    if (name == "None") return Diet::None;
    if (name == "Omnivore") return Diet::Omnivore;
    if (name == "Carnivore") return Diet::Carnivore;
    if (name == "Herbivore") return Diet::Herbivore;
    return std::nullopt;
}

// The upper bound for the lengths and radii of shapes and limbs. Positions and scales of shapes
// use it in both directions, from -10 to 10.
constexpr float kMaxLength = 10.0f;

// Reads the fields of one entry; the first failure is kept and later reads do nothing.
class Fields {
public:
    // Keeps a reference and no copy, so the JSON object has to outlive the reader.
    explicit Fields(const Json& object) : object_(object) {}

    // An empty message is the sign for "no failure", so Fail must be given a text that is not
    // empty.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }

    // Null means that the field is absent or that an earlier read has failed. Code that
    // dereferences a required member must therefore check Failed first. A field that is present
    // with the JSON value null is returned as a node and then fails the type check of the reader.
    const Json* Member(std::string_view key, bool required) {
        if (Failed()) return nullptr;
        auto it = object_.find(key);
        if (it == object_.end()) {
            if (required) Fail("the field \"" + std::string(key) + "\" is missing");
            return nullptr;
        }
        return &*it;
    }

    // An absent optional field leaves the value as it was, so whatever the caller put there
    // beforehand is the default. The other readers follow the same rule. An empty text is an error
    // only for a required field.
    void Text(std::string_view key, std::string& value, bool required = false) {
        const Json* node = Member(key, required);
        if (!node) return;
        if (!node->is_string()) return Fail(Expected(key, "a text"));
        value = node->get<std::string>();
        if (required && value.empty()) Fail("the field \"" + std::string(key) + "\" is empty");
    }

    void Number(std::string_view key, float& value, float min, float max, bool required = false) {
        const Json* node = Member(key, required);
        if (!node) return;
        if (!node->is_number()) return Fail(Expected(key, "a number"));
        const double number = node->get<double>();
        // The range is tested on the double, before the value is narrowed to float. The finite
        // test is needed besides the two comparisons because both of them are false for a NaN.
        if (!std::isfinite(number) || number < min || number > max) return Fail(OutOfRange(key, min, max));
        value = static_cast<float>(number);
    }

    void Integer(std::string_view key, int& value, int min, int max, bool required = false) {
        const Json* node = Member(key, required);
        if (!node) return;
        // The JSON library keeps 3.0 as a floating-point number, so it is refused here although
        // its value is whole.
        if (!node->is_number_integer()) return Fail(Expected(key, "a whole number"));
        // Non-negative numbers are held unsigned; one above every int64 is out of range anyway.
        if (node->is_number_unsigned() && node->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
            return Fail(OutOfRange(key, min, max));
        }
        // An unsigned number that gets here is at most max, so the conversion keeps its value.
        // Without the check above, 18446744073709551615 would turn into -1 and pass for a field
        // such as priority, whose range is -1000 to 1000.
        const std::int64_t number = node->get<std::int64_t>();
        if (number < min || number > max) return Fail(OutOfRange(key, min, max));
        value = static_cast<int>(number);
    }

    void Flag(std::string_view key, bool& value) {
        const Json* node = Member(key, false);
        if (!node) return;
        if (!node->is_boolean()) return Fail(Expected(key, "true or false"));
        value = node->get<bool>();
    }

    // [x, y, z]
    void Vector(std::string_view key, Vec3& value, float min, float max) {
        // The numbers go through a local array because Numbers may have written some of them
        // before it meets a bad one. The caller's vector changes only when all three are good.
        float parts[3];
        if (Numbers(key, parts, 3, 3, min, max, false)) value = Vec3(parts[0], parts[1], parts[2]);
    }

    // [r, g, b] or [r, g, b, a], each 0..1
    void Colour(std::string_view key, Color& value) {
        // The fourth number starts at 1, so [1, 0, 0] is read as opaque red and [1, 0, 0, 0.5] as
        // half transparent.
        float parts[4] = {0, 0, 0, 1};
        if (Numbers(key, parts, 3, 4, 0.0f, 1.0f, false))
            value = Color{parts[0], parts[1], parts[2], parts[3]};
    }

    // Returns true only if the list was there and every number passed. False covers both an absent
    // optional field and a failure, which Failed tells apart. The out array needs room for
    // maxCount numbers, and slots beyond the end of a shorter list keep what the caller stored in
    // them.
    bool Numbers(std::string_view key, float* out, std::size_t minCount, std::size_t maxCount, float min,
                 float max, bool required) {
        const Json* node = Member(key, required);
        if (!node) return false;
        if (!node->is_array() || node->size() < minCount || node->size() > maxCount) {
            Fail(Expected(key, minCount == maxCount ? "a list of " + std::to_string(minCount) + " numbers"
                                                    : "a list of " + std::to_string(minCount) + " to " +
                                                          std::to_string(maxCount) + " numbers"));
            return false;
        }
        for (std::size_t i = 0; i < node->size(); ++i) {
            const Json& element = (*node)[i];
            if (!element.is_number()) {
                Fail(Expected(key, "numbers"));
                return false;
            }
            const double number = element.get<double>();
            if (!std::isfinite(number) || number < min || number > max) {
                Fail(OutOfRange(key, min, max));
                return false;
            }
            out[i] = static_cast<float>(number);
        }
        return true;
    }

    // A list of texts.
    std::vector<std::string> Texts(std::string_view key, bool required = false) {
        std::vector<std::string> texts;
        const Json* node = Member(key, required);
        if (!node) return texts;
        if (!node->is_array()) {
            Fail(Expected(key, "a list of texts"));
            return texts;
        }
        for (const Json& element : *node) {
            if (!element.is_string()) {
                Fail(Expected(key, "a list of texts"));
                // One wrong element drops the texts gathered so far, so the loops over the result
                // don't act on half a list.
                return {};
            }
            texts.push_back(element.get<std::string>());
        }
        return texts;
    }

private:
    static std::string Expected(std::string_view key, const std::string& what) {
        return "the field \"" + std::string(key) + "\" must be " + what;
    }
    template <class T>
    static std::string OutOfRange(std::string_view key, T min, T max) {
        // Takes its type from the caller's bounds, so whole-number limits print as such: a level
        // of 200 gives "must lie within 0 and 100".
        std::ostringstream text;
        text << "the field \"" << key << "\" must lie within " << min << " and " << max;
        return text.str();
    }

    const Json& object_;
    std::string error_;
};

// Nesting deeper than the limit is refused before the parser sees the text.
bool NestsTooDeep(std::string_view text, int limit) {
    // Counts open brackets without checking that they match, which is left to the parser. Brackets
    // inside strings don't count: {"a": "[["} has depth 1.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields exactly one character. In "\"" the middle quote therefore does
            // not end the string, while in "\\" the second backslash uses up the shield and the
            // next quote does end it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Nesting exactly as deep as the limit passes. With a limit of 32 it is the 33rd open
            // bracket that refuses the text.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Fills one catalogue and holds what is needed only while loading: lookup tables by name and the
// budgets used so far. It keeps a reference to the catalogue, which must outlive it.
class Loader {
public:
    explicit Loader(ItemCatalogue& catalogue) : catalogue_(catalogue) {}

    // The order here counts, not the order in the document, since each section is looked up by
    // name. Materials and abilities have to come before body parts, because BodyPartEntry finds
    // them in the tables that the earlier sections fill.
    void Load(const Json& root) {
        Section(
            root, "materials", [this](const Json& e, const std::string& id) { return Material(e, id); },
            "name");
        Section(
            root, "abilities", [this](const Json& e, const std::string& id) { return AbilityEntry(e, id); },
            "id");
        Section(
            root, "patterns", [this](const Json& e, const std::string& id) { return PatternEntry(e, id); },
            "id");
        Section(
            root, "bodyParts", [this](const Json& e, const std::string& id) { return BodyPartEntry(e, id); },
            "id");
    }

private:
    // Runs one list of entries through a reader that returns an error text, or an empty string on
    // success. A missing section is allowed. A section that is not a list is reported without an
    // id, and the other sections still load.
    template <class Read>
    void Section(const Json& root, std::string_view name, Read read, const char* idKey) {
        auto it = root.find(name);
        if (it == root.end()) return;
        if (!it->is_array()) {
            Issue("", "the section \"" + std::string(name) + "\" must be a list");
            return;
        }
        std::set<std::string, std::less<>> seen;
        std::size_t index = 0;
        for (const Json& entry : *it) {
            // Names the entry by its position, counted from 0 and including broken entries, for
            // errors found before an id is known. The third body part is "bodyParts entry 2".
            const std::string place = std::string(name) + " entry " + std::to_string(index++);
            if (!entry.is_object()) {
                Issue(place, "an entry must be an object");
                continue;
            }
            std::string id;
            auto idNode = entry.find(idKey);
            if (idNode != entry.end() && idNode->is_string()) id = idNode->get<std::string>();
            if (id.empty()) {
                Issue(place, std::string("the field \"") + idKey + "\" is missing");
                continue;
            }
            // The id is taken before the entry is read, so it stays taken even if that entry then
            // fails. If the first of two "horn" entries has a bad weight, the second is still
            // reported as a duplicate. Ids have to be unique within a section, so a pattern and an
            // ability may share one.
            if (!seen.insert(id).second) {
                Issue(id, "the id is used twice in \"" + std::string(name) + "\"");
                continue;
            }
            std::string error;
            // Catching here confines an exception to its entry: it becomes an issue with the
            // entry's id and the loop goes on to the next one.
            try {
                error = read(entry, id);
            } catch (const std::exception& e) {
                error = e.what();  // a generator refused its parameters
            }
            if (!error.empty()) Issue(id, error);
        }
    }

    void Issue(std::string id, std::string message) {
        if (id.empty()) {
            engine::Log::Warning("Item catalogue: {}", message);
        } else {
            engine::Log::Warning("Item catalogue: entry '{}' skipped: {}", id, message);
        }
        // The strings are moved into the list, so this has to come after the logging that reads
        // them.
        catalogue_.issues.push_back({std::move(id), std::move(message)});
    }

    // The material is stored twice, by name for body parts to find and in the catalogue's list.
    // Both share one object, so all parts that name a material use the same instance.
    std::string Material(const Json& entry, const std::string& name) {
        Fields f(entry);
        std::string shader = "Part";
        Color colour{1, 1, 1, 1};
        Color emission{0, 0, 0, 0};
        float shine = 0.3f;
        float metallic = 0.0f;
        f.Text("shader", shader);
        f.Colour("colour", colour);
        f.Colour("emission", emission);
        f.Number("shine", shine, 0.0f, 1.0f);
        f.Number("metallic", metallic, 0.0f, 1.0f);
        if (f.Failed()) return f.Error();
        auto material = std::make_shared<engine::Material>(name, shader);
        material->SetColor("colour", colour);
        material->SetColor("emission", emission);
        material->SetFloat("shine", shine);
        material->SetFloat("metallic", metallic);
        materials_.emplace(name, material);
        // The pointer is moved away here, so the table must receive its copy first.
        catalogue_.materials.push_back(std::move(material));
        return {};
    }

    std::string AbilityEntry(const Json& entry, const std::string& id) {
        Fields f(entry);
        // The fields are read straight into the new ability, so the values it is constructed with
        // serve as the defaults. A failed read drops the whole object.
        auto ability = std::make_shared<Ability>(id);
        std::string keybind;
        f.Text("kind", ability->kind, true);
        f.Text("name", ability->name, true);
        f.Integer("level", ability->level, 0, 100);
        f.Integer("priority", ability->priority, -1000, 1000);
        f.Text("keybind", keybind);
        f.Number("cooldown", ability->cooldown, 0.0f, 600.0f);
        f.Flag("prepare", ability->prepare);
        f.Flag("released", ability->released);
        // Only the outer type is checked. The settings are copied as they stand, so a misspelt key
        // inside them is not noticed here.
        if (const Json* settings = f.Member("settings", false)) {
            if (!settings->is_object())
                f.Fail("the field \"settings\" must be an object");
            else
                ability->settings = *settings;
        }
        if (f.Failed()) return f.Error();
        if (AbilityKinds().find(ability->kind) == AbilityKinds().end())
            return "unknown ability kind \"" + ability->kind + "\"";
        if (!keybind.empty()) {
            // The name is looked up in a freshly constructed set of key bindings, so bindings a
            // player has changed play no part. The ability receives a copy, since this set is gone
            // at the end of the block.
            const Keybindings defaults;
            const Keybind* binding = defaults.Find(keybind);
            if (!binding) return "unknown key binding \"" + keybind + "\"";
            ability->performKeybind = *binding;
        }
        abilities_.emplace(id, ability);
        catalogue_.abilities.push_back(std::move(ability));
        return {};
    }

    std::string PatternEntry(const Json& entry, const std::string& id) {
        Fields f(entry);
        PatternParameters p;
        bool released = true;
        std::string generator;
        // The size is read as floats because it arrives as a list through Numbers. That is why
        // whole values are checked separately below: 64.0 passes and 64.5 does not.
        float size[2] = {0, 0};
        f.Text("generator", generator, true);
        f.Numbers("size", size, 2, 2, PatternLimits::kMinSize, PatternLimits::kMaxSize, true);
        f.Colour("mark", p.mark);
        f.Colour("base", p.base);
        f.Integer("count", p.count, 1, PatternLimits::kMaxCount);
        f.Number("coverage", p.coverage, 0.0f, 1.0f);
        f.Number("angle", p.angle, -360.0f, 360.0f);
        f.Number("amplitude", p.amplitude, -1.0f, 1.0f);
        f.Integer("octaves", p.octaves, 1, PatternLimits::kMaxOctaves);
        int seed = 1;
        f.Integer("seed", seed, 0, std::numeric_limits<int>::max());
        f.Flag("released", released);
        // Nothing has been converted or generated up to this point, so one check covers all the
        // reads above.
        if (f.Failed()) return f.Error();
        const auto kind = ParsePatternGenerator(generator);
        if (!kind) return "unknown pattern generator \"" + generator + "\"";
        if (size[0] != std::floor(size[0]) || size[1] != std::floor(size[1]))
            return "the size must be whole pixels";
        p.generator = *kind;
        p.width = static_cast<int>(size[0]);
        p.height = static_cast<int>(size[1]);
        p.seed = static_cast<std::uint32_t>(seed);
        // Both factors are widened before the multiplication, so the product is not computed in
        // int.
        const std::size_t pixels = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
        // The total never exceeds kMaxPixels, so the subtraction can't wrap below zero. A 64 by 64
        // pattern takes 4,096 of the 8,388,608 pixels. A pattern that doesn't fit is not charged,
        // so a smaller one later in the list may still load.
        if (pixels > ItemCatalogue::kMaxPixels - pixels_)
            return "the catalogue's budget of pattern pixels is used up";
        pixels_ += pixels;
        auto pattern = std::make_shared<Pattern>(id);
        pattern->texture = GeneratePattern(p, id);
        pattern->released = released;
        catalogue_.patterns.push_back(std::move(pattern));
        return {};
    }

    // Fills one shape of a part's mesh. The shape's kind has to be settled first because the
    // default of the tip radius depends on it. Any error here refuses the whole body part and not
    // just the shape.
    std::string ShapeEntry(const Json& entry, int materialCount, PartShape& shape) {
        if (!entry.is_object()) return "each shape must be an object";
        Fields f(entry);
        std::string kind;
        f.Text("shape", kind, true);
        if (f.Failed()) return f.Error();
        if (kind == "sphere") {
            shape.kind = PartShapeKind::Sphere;
        } else if (kind == "cone" || kind == "tube") {
            shape.kind = PartShapeKind::Cone;
        } else if (kind == "fan") {
            shape.kind = PartShapeKind::Fan;
        } else {
            return "unknown shape \"" + kind + "\"";
        }
        f.Number("radius", shape.radius, 0.001f, kMaxLength);
        // Cones and tubes share one kind and differ only in this default, which is why it is set
        // after the radius is read and before the tip radius is. With a radius of 0.5, a tube ends
        // at 0.5 and a cone at 0, unless the entry gives its own tipRadius.
        shape.tipRadius = kind == "tube" ? shape.radius : 0.0f;
        f.Number("length", shape.length, 0.0f, kMaxLength);
        f.Number("tipRadius", shape.tipRadius, 0.0f, kMaxLength);
        f.Number("bend", shape.bend, -360.0f, 360.0f);
        f.Integer("segments", shape.segments, PartShapeLimits::kMinSegments, PartShapeLimits::kMaxSegments);
        f.Integer("rings", shape.rings, 1, PartShapeLimits::kMaxRings);
        f.Number("spread", shape.spread, 1.0f, 360.0f);
        f.Integer("blades", shape.blades, 1, PartShapeLimits::kMaxBlades);
        f.Number("scallop", shape.scallop, 0.0f, 1.0f);
        f.Number("thickness", shape.thickness, 0.0f, 1.0f);
        f.Vector("position", shape.position, -kMaxLength, kMaxLength);
        f.Vector("rotation", shape.rotation, -360.0f, 360.0f);
        f.Vector("scale", shape.scale, -kMaxLength, kMaxLength);
        // An index into the part's own material list, in the order the entry names them. With two
        // materials, 0 and 1 are allowed. The caller has already refused an empty list, so the
        // upper bound is at least 0.
        f.Integer("material", shape.material, 0, materialCount - 1);
        if (f.Failed()) return f.Error();
        for (int axis = 0; axis < 3; ++axis) {
            // Tests the absolute value because negative scales are allowed: -1 passes, while
            // 0.0005 and -0.0005 are refused.
            if (std::abs(shape.scale[axis]) < 0.001f) return "a shape's scale must not flatten it to nothing";
        }
        return {};
    }

    // Builds a part in stages: its plain fields, references to abilities and materials, the mesh,
    // then the templates. Most failures are collected in one reader and checked together before
    // the mesh is touched. Nothing reaches the catalogue's list until the last stage has
    // succeeded.
    std::string BodyPartEntry(const Json& entry, const std::string& id) {
        Fields f(entry);
        std::string kind;
        f.Text("kind", kind, true);
        if (f.Failed()) return f.Error();
        // Created before the other fields are read, so that values set by the constructor of its
        // kind remain where the entry gives none.
        std::shared_ptr<BodyPart> part = MakeBodyPart(kind, id);
        if (!part) return "unknown body-part kind \"" + kind + "\"";

        f.Integer("complexity", part->complexity, 0, 100);
        f.Integer("health", part->health, -1000, 1000);
        f.Number("weight", part->weight, -1000.0f, 1000.0f);
        f.Number("speed", part->speed, -3.0f, 3.0f);
        f.Integer("appeal", part->appeal, -100, 100);
        f.Number("pivotOffset", part->pivotOffset, -10.0f, 10.0f);
        f.Number("rotateScaleFactor", part->rotateScaleFactor, 0.01f, 100.0f);
        f.Number("scaleIncrement", part->scaleIncrement, 0.001f, 10.0f);
        f.Number("stretchDistance", part->stretchDistance, 0.001f, 10.0f);
        f.Number("toolsScaleFactor", part->toolsScaleFactor, 0.01f, 100.0f);
        f.Flag("released", part->released);
        // Starts from the part's present range, which stays in place if the field is absent. Equal
        // limits are accepted. A reversed pair is still stored, but the failure recorded with it
        // means the part is dropped.
        float scaleRange[2] = {part->minMaxScale.min, part->minMaxScale.max};
        if (f.Numbers("minMaxScale", scaleRange, 2, 2, 0.01f, 100.0f, false)) {
            if (scaleRange[0] > scaleRange[1]) f.Fail("the smallest scale lies above the largest");
            part->minMaxScale = MinMax{scaleRange[0], scaleRange[1]};
        }
        if (const Json* colours = f.Member("defaultColours", false)) {
            if (!colours->is_object()) {
                f.Fail("the field \"defaultColours\" must be an object");
            } else {
                // A nested object gets its own reader, whose first error has to be handed to the
                // outer one. Without that step a bad colour would go unreported and the part would
                // load with its default.
                Fields c(*colours);
                c.Colour("primary", part->defaultColours.primary);
                c.Colour("secondary", part->defaultColours.secondary);
                if (c.Failed()) f.Fail(c.Error());
            }
        }
        for (const std::string& name : f.Texts("transformations")) {
            const auto flag = ParseTransformation(name);
            if (!flag)
                f.Fail("unknown transformation \"" + name + "\"");
            else
                part->transformations |= *flag;
        }
        for (const std::string& abilityId : f.Texts("abilities")) {
            auto it = abilities_.find(abilityId);
            if (it == abilities_.end())
                f.Fail("unknown ability \"" + abilityId + "\"");
            else
                part->abilities.push_back(it->second);
        }
        // A diet is required for a mouth and not looked at for other kinds.
        if (auto* mouth = dynamic_cast<Mouth*>(part.get())) {
            std::string diet;
            f.Text("diet", diet, true);
            if (!f.Failed()) {
                const auto parsed = ParseDiet(diet);
                if (!parsed)
                    f.Fail("unknown diet \"" + diet + "\"");
                else
                    mouth->diet = *parsed;
            }
        }
        if (auto* limb = dynamic_cast<Limb*>(part.get()))
            f.Flag("canAttachExtremity", limb->canAttachExtremity);

        std::vector<std::shared_ptr<engine::Material>> slots;
        for (const std::string& name : f.Texts("materials", true)) {
            auto it = materials_.find(name);
            if (it == materials_.end())
                f.Fail("unknown material \"" + name + "\"");
            else
                slots.push_back(it->second);
        }
        if (!f.Failed() && slots.empty()) f.Fail("a body part needs at least one material");
        const Json* mesh = f.Member("mesh", true);
        // This check also protects the next line: after any earlier failure, Member has returned
        // null for the mesh.
        if (f.Failed()) return f.Error();
        if (!mesh->is_object()) return "the field \"mesh\" must be an object";

        Fields m(*mesh);
        std::string generator;
        m.Text("generator", generator, true);
        if (m.Failed()) return m.Error();
        const bool isLimb = dynamic_cast<Limb*>(part.get()) != nullptr;
        std::shared_ptr<engine::Mesh> built;
        // Stays empty for parts made of shapes. A value tells the template builder the
        // measurements the limb mesh was made with.
        std::optional<LimbShape> limbShape;
        if (generator == "shapes") {
            if (isLimb) return "arms and legs are built by the \"limb\" generator";
            const Json* shapes = m.Member("shapes", true);
            if (m.Failed()) return m.Error();
            if (!shapes->is_array() || shapes->empty() || shapes->size() > PartShapeLimits::kMaxShapes) {
                return "the field \"shapes\" must list 1 to " + std::to_string(PartShapeLimits::kMaxShapes) +
                       " shapes";
            }
            std::vector<PartShape> list;
            for (const Json& shapeEntry : *shapes) {
                PartShape shape;
                if (std::string error = ShapeEntry(shapeEntry, static_cast<int>(slots.size()), shape);
                    !error.empty()) {
                    return error;
                }
                list.push_back(shape);
            }
            built = BuildShapeMesh(list, static_cast<int>(slots.size()), id);
        } else if (generator == "limb") {
            if (!isLimb) return "only arms and legs are built by the \"limb\" generator";
            // A limb's mesh is built without a material index, unlike shapes, so exactly one slot
            // is accepted.
            if (slots.size() != 1) return "a limb has one material";
            LimbShape limb;
            m.Integer("bones", limb.bones, 1, PartShapeLimits::kMaxBones);
            m.Number("boneLength", limb.boneLength, 0.001f, kMaxLength);
            m.Number("radius", limb.radius, 0.001f, kMaxLength);
            m.Number("tipRadius", limb.tipRadius, 0.0f, kMaxLength);
            m.Integer("segments", limb.segments, PartShapeLimits::kMinSegments,
                      PartShapeLimits::kMaxSegments);
            m.Integer("ringsPerBone", limb.ringsPerBone, 1, 16);
            if (m.Failed()) return m.Error();
            built = BuildLimbMesh(limb, id);
            limbShape = limb;
        } else {
            return "unknown mesh generator \"" + generator + "\"";
        }
        // The number of vertices is known only once the mesh exists, so the budget is checked
        // after building. As with pixels, a mesh that doesn't fit is dropped without being
        // charged, and the subtraction can't wrap because the total never passes the limit.
        const auto vertices = static_cast<std::size_t>(built->VertexCount());
        if (vertices > ItemCatalogue::kMaxVertices - vertices_)
            return "the catalogue's budget of mesh vertices is used up";
        vertices_ += vertices;
        // Has to run while this method still holds the mesh, since the next call takes it over. It
        // also needs the transformations read above.
        AddStretchShapes(*built, part->transformations);
        part->templates = MakePartTemplates(id, std::move(built), std::move(slots), limbShape, part.get());
        catalogue_.bodyParts.push_back(std::move(part));
        return {};
    }

    ItemCatalogue& catalogue_;
    // These tables hold only entries that loaded, which is how a skipped material or ability makes
    // the parts that name it fail as well.
    std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials_;
    std::map<std::string, std::shared_ptr<Ability>, std::less<>> abilities_;
    std::size_t vertices_ = 0;
    std::size_t pixels_ = 0;
};

}  // namespace

// The checks run from cheap to costly: size, nesting, syntax, then the type of the root. Each of
// them refuses the whole document, whereas problems inside the sections only add issues to a
// catalogue that is still returned.
ItemCatalogue ItemCatalogue::Parse(std::string_view text) {
    ItemCatalogue catalogue;
    // Moves the local catalogue out, so its result must be returned at once and the catalogue not
    // used again. The message is logged before it is moved into the issue.
    auto refuse = [&](std::string message) {
        engine::Log::Warning("Item catalogue: {}", message);
        catalogue.issues.push_back({"", std::move(message)});
        return std::move(catalogue);
    };
    if (text.size() > kMaxBytes)
        return refuse("the catalogue is larger than " + std::to_string(kMaxBytes) + " bytes");
    if (NestsTooDeep(text, kMaxDepth))
        return refuse("the catalogue nests deeper than " + std::to_string(kMaxDepth));
    // The last argument switches exceptions off, so broken text, including an empty one, gives a
    // discarded value that the next line tests.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return refuse("the catalogue is not valid JSON");
    if (!root.is_object()) return refuse("the catalogue must be a JSON object");
    Loader(catalogue).Load(root);
    return catalogue;
}

// The size limit is passed to the file reader too, so that an oversized file is refused there.
// Parse checks it again because it can also be called with text from elsewhere.
ItemCatalogue ItemCatalogue::LoadFile(const std::filesystem::path& path) {
    std::string error;
    const auto text = engine::ReadTextFile(path, kMaxBytes, &error);
    if (!text) {
        ItemCatalogue catalogue;
        engine::Log::Warning("Item catalogue: cannot read {}: {}", path.string(), error);
        catalogue.issues.push_back({"", std::move(error)});
        return catalogue;
    }
    return Parse(*text);
}

// Finds the first issue with an empty id. Issues about entries carry an id or a place such as
// "abilities entry 0", so they are passed over. The pointer leads into the issues list and becomes
// invalid when that list changes or the catalogue is destroyed.
const CatalogueIssue* ItemCatalogue::DocumentIssue() const {
    for (const CatalogueIssue& issue : issues)
        if (issue.id.empty()) return &issue;
    return nullptr;
}

// Items go in under their names. Materials are not registered, as they have no database here and
// reach the game through the body parts that use them.
void ItemCatalogue::Register(DatabaseManager& manager) const {
    auto database = [&](std::string_view name) -> Database& {
        // Indexing creates an empty slot for an unknown name, which the next line fills. A
        // database that already exists is used as it is, so items under other names are not
        // cleared first.
        auto& slot = manager.databases[std::string(name)];
        if (!slot) slot = std::make_shared<Database>(std::string(name));
        return *slot;
    };
    Database& parts = database(item_databases::kBodyParts);
    for (const auto& part : bodyParts) parts.Set(part->Name(), part);
    Database& patternBase = database(item_databases::kPatterns);
    for (const auto& pattern : patterns) patternBase.Set(pattern->Name(), pattern);
    Database& abilityBase = database(item_databases::kAbilities);
    for (const auto& ability : abilities) abilityBase.Set(ability->Name(), ability);
}

}  // namespace vexmold
