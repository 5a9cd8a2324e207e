/*
 * Checks that repeating a registration leaves a single listener, on an event without a value and
 * on one with a value.
 */
#include "core/routine/event_utility.h"

#include <gtest/gtest.h>

namespace vexmold {
namespace {

TEST(EventUtilityTest, AddListenerOnceRegistersExactlyOnce) {
    engine::Event<> plain;
    engine::Event<int> withValue;
    // 0 stands for no registration yet, so the first round removes nothing.
    engine::ListenerId plainId = 0;
    engine::ListenerId valueId = 0;
    int calls = 0;
    int sum = 0;
    // Each round replaces the listener of the round before; if they piled up, `calls` would be 3
    // and `sum` 15.
    for (int i = 0; i < 3; ++i) {
        EventUtility::AddListenerOnce(plain, plainId, [&] { ++calls; });
        EventUtility::AddListenerOnce(withValue, valueId, [&](int v) { sum += v; });
    }
    plain.Invoke();
    withValue.Invoke(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(plain.ListenerCount(), 1u);
}

}  // namespace
}  // namespace vexmold
