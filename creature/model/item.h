// The base of every item asset (body parts, patterns, abilities) that records name by text id.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/object.h"
#include "engine/view/sprite.h"

namespace vexmold {

class Item : public engine::Object {
public:
    // Creator's name, shown for custom items.
    std::string author;
    std::shared_ptr<engine::Sprite> icon;
    bool released = true;
    // Loaded from user content.
    bool custom = false;

    // The menu icon.
    virtual std::shared_ptr<engine::Sprite> Icon() { return icon; }

protected:
    explicit Item(std::string name) : engine::Object(std::move(name)) {}
};

}  // namespace vexmold
