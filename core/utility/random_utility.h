// Shuffling with one generator per runtime, seeded from the clock when first used.
#pragma once

#include <utility>
#include <vector>

#include "engine/math/random.h"

namespace engine {
class Runtime;
}

namespace vexmold {

class RandomUtility {
public:
    RandomUtility() = delete;

    // Fisher-Yates from the end: for n = count down to 2, swap item n - 1 with a uniform pick in [0, n).
    template <class T>
    static void Shuffle(engine::Runtime& runtime, std::vector<T>& list) {
        engine::Random& random = Generator(runtime);
        for (std::size_t n = list.size(); n >= 2; --n) {
            const auto i = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
            using std::swap;
            swap(list[i], list[n - 1]);
        }
    }

    static engine::Random& Generator(engine::Runtime& runtime);
};

}  // namespace vexmold
