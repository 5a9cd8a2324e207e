// Stand-in for the cinematic director until it exists: whether a cinematic is playing. It is the
// same per-runtime slot the abilities already read, so both agree: runtime.Get<CinematicsSeam>().
#pragma once

#include "creature/model/ability.h"

namespace vexmold {

using CinematicsSeam = CinematicPlayback;

}  // namespace vexmold
