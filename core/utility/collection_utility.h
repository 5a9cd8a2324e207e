// Collection helpers.
#pragma once

namespace vexmold {

class CollectionUtility {
public:
    CollectionUtility() = delete;

    // The key of the first entry whose value equals `value`, or a default key when none does.
    template <class Map, class Value>
    static typename Map::key_type KeyOf(const Map& dictionary, const Value& value) {
        for (const auto& [key, entry] : dictionary) {
            if (entry == value) return key;
        }
        return typename Map::key_type{};
    }
};

}  // namespace vexmold
