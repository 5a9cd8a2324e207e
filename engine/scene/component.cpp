/*
 * Forwards to the owning game object, which GameObject::Attach sets after construction, so a
 * component's constructor must not call these.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"

namespace engine {

Transform* Component::GetTransform() const { return gameObject_->GetTransform(); }
Runtime& Component::GetRuntime() const { return gameObject_->GetRuntime(); }
const std::string& Component::Tag() const { return gameObject_->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

}  // namespace engine
