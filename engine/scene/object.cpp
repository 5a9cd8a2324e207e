#include "engine/scene/object.h"

namespace engine {

namespace {
std::uint64_t NextInstanceId() {
    // Ids only need to be unique within a process; the main thread makes every object.
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object(std::string name)
    : name_(std::move(name)), id_(NextInstanceId()), handle_(std::make_shared<ObjectHandle>()) {
    handle_->object = this;
}

Object::~Object() { handle_->object = nullptr; }

}  // namespace engine
