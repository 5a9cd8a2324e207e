// Stand-in for the statistics manager until it exists: the player's distance travelled in whole
// metres. One per runtime: runtime.Get<StatisticsSeam>().
#pragma once

#include <cstdint>

namespace vexmold {

struct StatisticsSeam {
    std::int64_t distanceTravelled = 0;

    void AddDistanceTravelled(std::int64_t metres) { distanceTravelled += metres; }
};

}  // namespace vexmold
