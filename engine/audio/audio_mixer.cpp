/*
 * Finds groups by exact name in a list, where only Group adds an entry and the other calls leave
 * the list as it is. Groups are handed out as shared pointers, so a level set here reaches every
 * holder of the group.
 */
#include "engine/audio/audio_mixer.h"

namespace engine {

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(const std::string& name) {
    if (auto found = FindGroup(name)) return found;
    // The mixer and the caller share the new group, so it outlives the mixer while a source still
    // holds it.
    return groups_.emplace_back(std::make_shared<AudioMixerGroup>(name));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& group : groups_) {
        if (group->Name() == name) return group;
    }
    return nullptr;
}

bool AudioMixer::SetLevel(const std::string& group, float decibels) {
    auto found = FindGroup(group);
    if (!found) return false;
    found->SetLevelDecibels(decibels);
    return true;
}

std::optional<float> AudioMixer::GetLevel(const std::string& group) const {
    if (auto found = FindGroup(group)) return found->LevelDecibels();
    return std::nullopt;
}

}  // namespace engine
