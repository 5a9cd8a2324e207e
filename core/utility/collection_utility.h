// Collection helpers.
#pragma once

#include <limits>
#include <string>

#include "engine/json/json_archive.h"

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

    // A copy that shares nothing, made by writing the value as JSON and reading it back, so
    // every type in it needs a JSON form. Throws engine::JsonError when it cannot be written.
    template <class T>
    static T DeepCopy(const T& value) {
        std::string error;
        auto copy = engine::FromJson<T>(engine::ToJson(value), &error, std::numeric_limits<std::size_t>::max());
        if (!copy) throw engine::JsonError("A deep copy could not be read back: " + error);
        return std::move(*copy);
    }
};

}  // namespace vexmold
