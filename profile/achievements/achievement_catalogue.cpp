/*
 * Turns a JSON text into finished achievement and leaderboard items and files them in the item
 * databases. LoadFile reads the text and hands it to Parse, which checks each entry, draws the
 * icons and returns a catalogue of items and issues; Register then enters those items in a
 * DatabaseManager. A bad entry costs only itself: it is recorded as an issue and skipped. A file
 * or document that cannot be read gives a catalogue with one issue and no items.
 */
#include "profile/achievements/achievement_catalogue.h"

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "creature/model/catalogue/pattern_generator.h"
#include "engine/json/json_archive.h"
#include "engine/log/log.h"
#include "engine/storage/text_file.h"

namespace vexmold {
namespace {

struct IconEntry {
    std::string generator = "rings";
    int count = 3;
    float coverage = 0.5f;
    float angle = 0.0f;
    engine::Color mark{1.0f, 0.85f, 0.3f, 1.0f};
    engine::Color base{0.2f, 0.15f, 0.35f, 1.0f};
};
ENGINE_JSON_FIELDS(IconEntry, generator, count, coverage, angle, mark, base)

struct AchievementEntry {
    std::string id;
    std::string gameServicesId;
    std::string name;
    std::string description;
    std::vector<std::string> legacyIds;
    IconEntry icon;
};
ENGINE_JSON_FIELDS(AchievementEntry, id, gameServicesId, name, description, legacyIds, icon)

struct LeaderboardEntry {
    std::string id;
    std::string gameServicesId;
    std::string name;
};
ENGINE_JSON_FIELDS(LeaderboardEntry, id, gameServicesId, name)

struct Document {
    std::vector<AchievementEntry> achievements;
    std::vector<LeaderboardEntry> leaderboards;
};
ENGINE_JSON_FIELDS(Document, achievements, leaderboards)

// The locked icon keeps the shape and loses the colour.
engine::Color Grey(const engine::Color& colour) {
    // The weights add up to 1, so a colour within 0 to 1 stays there. The default mark (1, 0.85,
    // 0.3) gives 0.8345 and, darkened by 0.6, about 0.50; the default base gives 0.187 and about
    // 0.11, so the mark still stands out.
    const float value = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
    return {value * 0.6f, value * 0.6f, value * 0.6f, colour.a};
}

bool InUnitRange(float value) { return std::isfinite(value) && value >= 0.0f && value <= 1.0f; }

bool IsColour(const engine::Color& colour) {
    return InUnitRange(colour.r) && InUnitRange(colour.g) && InUnitRange(colour.b) && InUnitRange(colour.a);
}

// The parameters of a drawable icon, or the reason there is none.
std::optional<PatternParameters> IconParameters(const IconEntry& icon, std::string& reason) {
    const auto generator = ParsePatternGenerator(icon.generator);
    if (!generator) {
        reason = "unknown icon generator '" + icon.generator + "'";
        return std::nullopt;
    }
    // The angle only has to be finite, while coverage and the colour channels must lie within 0 to
    // 1 and the count must be at least 1.
    if (icon.count < 1 || icon.count > PatternLimits::kMaxCount || !InUnitRange(icon.coverage) ||
        !std::isfinite(icon.angle) || !IsColour(icon.mark) || !IsColour(icon.base)) {
        reason = "icon parameters out of range";
        return std::nullopt;
    }
    PatternParameters parameters;
    parameters.generator = *generator;
    parameters.width = parameters.height = AchievementCatalogue::kIconSize;
    parameters.count = icon.count;
    parameters.coverage = icon.coverage;
    parameters.angle = icon.angle;
    parameters.mark = icon.mark;
    parameters.base = icon.base;
    return parameters;
}

}  // namespace

AchievementCatalogue AchievementCatalogue::Parse(std::string_view text) {
    AchievementCatalogue catalogue;
    // Logs before it moves the strings into the list; the other way round the log would get
    // emptied strings.
    auto issue = [&](std::string id, std::string message) {
        engine::Log::Warning("Achievement catalogue: {}{}{}", id, id.empty() ? "" : ": ", message);
        catalogue.issues.push_back({std::move(id), std::move(message)});
    };
    std::string error;
    const auto document = engine::FromJson<Document>(text, &error, kMaxBytes);
    if (!document) {
        issue("", "the document cannot be read: " + error);
        return catalogue;
    }

    std::set<std::string, std::less<>> seen;
    for (const AchievementEntry& entry : document->achievements) {
        if (entry.id.empty() || entry.gameServicesId.empty()) {
            issue(entry.id, "an achievement needs an id and a game-services id");
            continue;
        }
        // The id is taken before the icon is checked, so an entry refused for its icon still
        // blocks a later one with the same id, which is then reported as a duplicate.
        if (!seen.insert(entry.id).second) {
            issue(entry.id, "the id is used twice");
            continue;
        }
        std::string reason;
        auto parameters = IconParameters(entry.icon, reason);
        if (!parameters) {
            issue(entry.id, reason);
            continue;
        }
        auto achievement = std::make_shared<Achievement>(entry.id);
        achievement->gameServicesId = entry.gameServicesId;
        achievement->name = entry.name;
        achievement->description = entry.description;
        achievement->legacyIds = entry.legacyIds;
        achievement->unlockedIcon =
            engine::Sprite::Create(GeneratePattern(*parameters, entry.id + ".unlocked"));
        // The unlocked icon must already be drawn here, because the same parameters are recoloured
        // in place. The remaining values stay as they were, which keeps the shape.
        parameters->mark = Grey(parameters->mark);
        parameters->base = Grey(parameters->base);
        achievement->lockedIcon = engine::Sprite::Create(GeneratePattern(*parameters, entry.id + ".locked"));
        catalogue.achievements.push_back(std::move(achievement));
    }

    // Ids have to be unique only within their own list, so a leaderboard may share the id of an
    // achievement.
    seen.clear();
    for (const LeaderboardEntry& entry : document->leaderboards) {
        if (entry.id.empty() || entry.gameServicesId.empty()) {
            issue(entry.id, "a leaderboard needs an id and a game-services id");
            continue;
        }
        if (!seen.insert(entry.id).second) {
            issue(entry.id, "the id is used twice");
            continue;
        }
        auto leaderboard = std::make_shared<Leaderboard>(entry.id);
        leaderboard->gameServicesId = entry.gameServicesId;
        leaderboard->name = entry.name;
        catalogue.leaderboards.push_back(std::move(leaderboard));
    }
    return catalogue;
}

AchievementCatalogue AchievementCatalogue::LoadFile(const std::filesystem::path& path) {
    std::string error;
    const auto text = engine::ReadTextFile(path, kMaxBytes, &error);
    if (!text) {
        AchievementCatalogue catalogue;
        // The error is logged first because the next line moves it into the issue, whose empty id
        // marks a problem of the whole file.
        engine::Log::Warning("Achievement catalogue: cannot read {}: {}", path.string(), error);
        catalogue.issues.push_back({"", std::move(error)});
        return catalogue;
    }
    return Parse(*text);
}

// Can be called on a manager that already has these databases: they are reused, and the items are
// set among what they hold. Items are filed under Name(), not under their name field, which is a
// string table key.
void AchievementCatalogue::Register(DatabaseManager& manager) const {
    auto database = [&](std::string_view name) -> Database& {
        // Indexing adds an empty slot for a new name, and the reference makes sure that the
        // database created next is stored in the manager itself.
        auto& slot = manager.databases[std::string(name)];
        if (!slot) slot = std::make_shared<Database>(std::string(name));
        return *slot;
    };
    Database& achievementBase = database(item_databases::kAchievements);
    for (const auto& achievement : achievements) achievementBase.Set(achievement->Name(), achievement);
    Database& leaderboardBase = database(item_databases::kLeaderboards);
    for (const auto& leaderboard : leaderboards) leaderboardBase.Set(leaderboard->Name(), leaderboard);
}

}  // namespace vexmold
