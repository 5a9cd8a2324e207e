// A mixer: named groups whose decibel levels the game sets and reads by name. Sources hold a
// group and are scaled by its level.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer_group.h"

namespace engine {

class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer") : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    // The group of that name, made at 0 dB when it is new.
    std::shared_ptr<AudioMixerGroup> Group(const std::string& name);
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
    // False when there is no such group (nothing is changed).
    bool SetLevel(const std::string& group, float decibels);
    std::optional<float> GetLevel(const std::string& group) const;

private:
    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
