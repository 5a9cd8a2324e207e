// A sprite: a rectangle of a texture (in pixels) with a pivot, as menus and icons show it.
#pragma once

#include <memory>
#include <string>

#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "engine/view/texture.h"

namespace engine {

class Sprite final : public Object {
public:
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool operator==(const Rect&) const = default;
    };

    // `pivot` is normalised within the rectangle ((0.5, 0.5) is the centre). A rectangle that
    // does not lie inside the texture is a programming error.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vec2& pivot, float pixelsPerUnit = 100.0f);
    // The whole texture with its pivot at the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vec2& pivot, float pixelsPerUnit);

    const std::shared_ptr<Texture2D>& Texture() const { return texture_; }
    const Rect& TextureRect() const { return rect_; }
    const Vec2& Pivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace engine
