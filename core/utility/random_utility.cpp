/*
 * Keeps the generator in the runtime's own storage, so successive shuffles in one runtime continue
 * a single sequence.
 */
#include "core/utility/random_utility.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
struct ShuffleGenerator {
    engine::Random random;  // clock-seeded once
};
}  // namespace

engine::Random& RandomUtility::Generator(engine::Runtime& runtime) {
    return runtime.Get<ShuffleGenerator>().random;
}

}  // namespace vexmold
