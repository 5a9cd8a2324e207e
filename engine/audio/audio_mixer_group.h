// A group of the audio mixer that sources send their sound to: its name and its level in
// decibels, which scales the volume of every source sent to it. Sound is not output.
#pragma once

#include <cmath>
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup {
public:
    // At or below this level a group is silent.
    static constexpr float kSilentDecibels = -80.0f;

    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    float LevelDecibels() const { return levelDecibels_; }
    // A non-finite level is ignored.
    void SetLevelDecibels(float decibels) {
        if (std::isfinite(decibels)) levelDecibels_ = decibels;
    }
    // The factor the level applies to a source's volume: 1 at 0 dB, 0 at the silent level.
    float Gain() const {
        return levelDecibels_ <= kSilentDecibels ? 0.0f : std::pow(10.0f, levelDecibels_ / 20.0f);
    }

private:
    std::string name_;
    float levelDecibels_ = 0.0f;
};

using AudioMixerGroupPtr = std::shared_ptr<const AudioMixerGroup>;

}  // namespace engine
