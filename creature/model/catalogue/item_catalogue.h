// The built-in item catalogue: body parts, patterns and abilities described as data (which
// generator and which parameters make each one), checked entry by entry while loading. A broken
// entry is reported with its id and skipped; the rest loads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/database_manager.h"
#include "creature/model/ability.h"
#include "creature/model/body_part.h"
#include "creature/model/pattern.h"
#include "engine/render/material.h"

namespace vexmold {

// One skipped entry (or, with an empty id, a document that could not be read at all).
struct CatalogueIssue {
    std::string id;
    std::string message;
};

class ItemCatalogue {
public:
    // Where the catalogue lies in the content folder.
    static constexpr std::string_view kFileName = "catalogue/items.json";
    static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;
    static constexpr int kMaxDepth = 32;
    // What the whole catalogue may build; entries past either budget are skipped.
    static constexpr std::size_t kMaxVertices = 1'000'000;
    static constexpr std::size_t kMaxPixels = std::size_t{8} << 20;

    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<std::shared_ptr<Ability>> abilities;
    std::vector<std::shared_ptr<Pattern>> patterns;
    std::vector<std::shared_ptr<BodyPart>> bodyParts;
    std::vector<CatalogueIssue> issues;

    // Reads a catalogue document; never throws. Each issue is also logged as a warning.
    static ItemCatalogue Parse(std::string_view text);
    // A file that cannot be read (missing, not a regular file, unreadable, too large) gives one
    // issue without an id whose message is the reason.
    static ItemCatalogue LoadFile(const std::filesystem::path& path);
    // The issue that kept the whole document from loading, if there is one.
    const CatalogueIssue* DocumentIssue() const;

    // Puts every item into the database of its kind, making the databases the manager lacks.
    void Register(DatabaseManager& manager) const;
};

}  // namespace vexmold
