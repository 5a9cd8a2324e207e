/*
 * Builds sprites that hold a texture and a rectangle lying inside it. Both Create overloads end in
 * the constructor, where the checks are.
 */
#include "engine/view/sprite.h"

#include <stdexcept>

namespace engine {

// The Object base is initialised before the members, so the name is read before `texture` is moved
// from; the body has to use texture_, as the parameter is empty by then.
Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vec2& pivot, float pixelsPerUnit)
    : Object(texture ? texture->Name() : "Sprite"),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit) {
    if (!texture_) throw std::invalid_argument("a sprite needs a texture");
    const bool inside = rect.x >= 0.0f && rect.y >= 0.0f && rect.width > 0.0f && rect.height > 0.0f &&
                        rect.x + rect.width <= static_cast<float>(texture_->Width()) &&
                        rect.y + rect.height <= static_cast<float>(texture_->Height());
    if (!inside) throw std::invalid_argument("the sprite's rectangle lies outside its texture");
    // The negated comparison also refuses NaN, which compares false with everything.
    if (!(pixelsPerUnit > 0.0f)) throw std::invalid_argument("pixels per unit must be positive");
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vec2& pivot, float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    // Needed before the constructor's own check because the next line already reads the texture's
    // size.
    if (!texture) throw std::invalid_argument("a sprite needs a texture");
    const Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, Vec2(0.5f, 0.5f));
}

}  // namespace engine
