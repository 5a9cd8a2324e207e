// A group of the audio mixer that sources send their sound to. Sound is not output, so a group
// is only its name.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

using AudioMixerGroupPtr = std::shared_ptr<const AudioMixerGroup>;

}  // namespace engine
