// What a creature's hunger needs to know of a food it eats: how much fullness and health it
// restores and the sounds of eating it. The food component implements it.
#pragma once

#include <vector>

#include "core/records/min_max.h"
#include "engine/audio/audio_clip.h"

namespace vexmold {

class IFood {
public:
    virtual ~IFood() = default;
    virtual MinMax HungerRange() const = 0;
    virtual MinMax HealRange() const = 0;
    virtual const std::vector<engine::AudioClipPtr>& EatSounds() const = 0;
};

}  // namespace vexmold
