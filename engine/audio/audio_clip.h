// A sound asset: a name and a length. Sound is not output, so a clip carries no samples.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    // A negative or non-finite length counts as 0.
    AudioClip(std::string name, float lengthSeconds);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }

private:
    std::string name_;
    float length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
