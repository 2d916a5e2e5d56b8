/*
 * Checks the 64-bit FNV-1a hash against known values and shows that adding bytes in pieces gives
 * the same result as one call.
 */
#include "engine/core/content_hash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace cr {

TEST(ContentHash, MatchesPublishedFnv1aValues) {
    struct Case { const char* text; std::uint64_t expected; };
    const Case cases[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
    };
    // strlen leaves out the terminating zero, so it is not hashed.
    for (const auto& c : cases) EXPECT_EQ(fnv1a64(c.text, std::strlen(c.text)), c.expected) << c.text;
}

TEST(ContentHash, PiecewiseEqualsWhole) {
    Fnv1a64 h;
    h.add("foo", 3);
    h.add("bar", 3);
    EXPECT_EQ(h.value(), fnv1a64("foobar", 6));
}

}  // namespace cr
