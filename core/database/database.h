// The items of one kind (body parts, patterns ...), keyed by their text id.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace vexmold {

class Database : public engine::Object {
public:
    explicit Database(std::string name = "Database") : engine::Object(std::move(name)) {}

    std::map<std::string, std::shared_ptr<engine::Object>, std::less<>> objects;

    // The entry stored under `id` as a T; empty when there is none or it is not a T.
    template <class T>
    std::shared_ptr<T> GetEntry(std::string_view id) const {
        auto it = objects.find(id);
        if (it == objects.end()) return nullptr;
        return std::dynamic_pointer_cast<T>(it->second);
    }

    // Content loaders add (or replace) and remove entries at run time.
    void Set(std::string id, std::shared_ptr<engine::Object> entry) {
        objects.insert_or_assign(std::move(id), std::move(entry));
    }
    bool Remove(std::string_view id) {
        auto it = objects.find(id);
        if (it == objects.end()) return false;
        objects.erase(it);
        return true;
    }
};

}  // namespace vexmold
