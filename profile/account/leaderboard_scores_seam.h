// Stand-in for the leaderboards screen until it exists: what a successful sign-in calls so that
// the scores get fetched. It only counts the calls and runs `setup` when one is set. One per
// runtime: runtime.Get<LeaderboardScoresSeam>().
#pragma once

#include <functional>

namespace vexmold {

struct LeaderboardScoresSeam {
    int setups = 0;
    std::function<void()> setup;

    void Setup() {
        ++setups;
        if (setup) setup();
    }
};

}  // namespace vexmold
