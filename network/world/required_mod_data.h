// One piece of downloaded custom content that a world needs (a custom map, body part or
// pattern), named by its shared-content item id and version.
#pragma once

#include <cstdint>
#include <string>

namespace vexmold {

struct RequiredModData {
    std::uint64_t id = 0;
    std::uint32_t version = 0;

    RequiredModData() = default;
    explicit RequiredModData(std::uint64_t modId, std::uint32_t modVersion = 0)
        : id(modId), version(modVersion) {}

    bool operator==(const RequiredModData&) const = default;
};

}  // namespace vexmold
