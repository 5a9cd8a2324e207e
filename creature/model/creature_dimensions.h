// A creature's measured size: its scale, its height above the ground in its own space, and the
// box of its body (width x, height y, length z).
#pragma once

#include <algorithm>

namespace vexmold {

class BodyDimensions {
public:
    float Width() const { return width_; }
    void SetWidth(float value) { width_ = value; }
    float Height() const { return height_; }
    void SetHeight(float value) { height_ = value; }
    float Length() const { return length_; }
    void SetLength(float value) { length_ = value; }

private:
    float width_ = 0.0f;
    float height_ = 0.0f;
    float length_ = 0.0f;
};

class CreatureDimensions {
public:
    float Scale() const { return scale_; }
    void SetScale(float value) { scale_ = value; }
    float LocalHeight() const { return localHeight_; }
    void SetLocalHeight(float value) { localHeight_ = value; }
    const BodyDimensions& Body() const { return body_; }
    BodyDimensions& Body() { return body_; }

    float WorldHeight() const { return localHeight_ * scale_; }
    float WorldRadius() const { return scale_ * std::max(body_.Width(), body_.Length()); }

    // Scale 1, no height, no body.
    void Reset() { *this = CreatureDimensions(); }

private:
    float scale_ = 1.0f;
    float localHeight_ = 0.0f;
    BodyDimensions body_;
};

}  // namespace vexmold
