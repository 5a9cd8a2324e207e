#include "core/utility/random_utility.h"

#include "engine/runtime/runtime.h"

namespace vexmold {

namespace {
struct ShuffleGenerator {
    engine::Random random;  // clock-seeded once
};
}  // namespace

engine::Random& RandomUtility::Generator() {
    if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull()) return runtime->Get<ShuffleGenerator>().random;
    static ShuffleGenerator processWide;
    return processWide.random;
}

}  // namespace vexmold
