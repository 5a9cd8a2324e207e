/*
 * Draws a value between the two bounds from the generator it is given.
 */
#include "core/records/min_max.h"

#include "engine/math/random.h"

namespace vexmold {

float MinMax::RandomValue(engine::Random& random) const { return random.Range(min, max); }

}  // namespace vexmold
