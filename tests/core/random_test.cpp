/*
 * Checks the limits of Random's integer and float ranges and that equal seeds repeat a sequence.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

using namespace cr;

TEST(RandomSource, IntegerRangeIsHalfOpenFloatRangeInclusive) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 9);
        seen.insert(v);
    }
    // The asserts above allow only 0 to 8, so nine distinct values means each one was drawn.
    EXPECT_EQ(seen.size(), 9u);
    // Equal bounds leave a half-open range empty, yet the bound is returned.
    EXPECT_EQ(r.range(5, 5), 5);
    for (int i = 0; i < 2000; ++i) {
        float f = r.range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

TEST(RandomSource, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
