// A picture: a sprite (none draws a plain rectangle of the colour) and how it fills the
// rectangle. A filled image shows only `FillAmount` of itself, cut along the fill method from
// the fill origin (0 left/bottom, 1 right/top for the straight methods; the radial one starts at
// the bottom and turns clockwise when `FillClockwise`).
#pragma once

#include <memory>

#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/view/sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image final : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // Clamped to 0..1 (a NaN gives 0).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

private:
    std::shared_ptr<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace engine
