#include "core/records/min_max.h"

#include "engine/math/random.h"

namespace vexmold {

float MinMax::RandomValue() const { return engine::Random::Shared().Range(min, max); }

}  // namespace vexmold
