/*
 * Checks the comparison that turns the pairs touching before a step, those touching after it and
 * those met by the sweep into exits, entries and crossings. Pairs go in sorted and free of
 * duplicates, the form normalisePairs produces.
 */
#include "engine/physics/backend/trigger_diff.h"

#include <gtest/gtest.h>

namespace cr::phys {
namespace {

TriggerPair P(std::uint64_t a, std::uint64_t b) { return {ColliderId{a}, ColliderId{b}}; }

TEST(PhysicsTriggerDiff, EntriesExitsAndCrossings) {
    struct Case {
        const char* name;
        std::vector<TriggerPair> before, after, swept;
        std::vector<TriggerPair> exits, entries, crossings;
    };
    // A swept pair counts as a crossing only if it is in neither before nor after. In "mixed", 1-3
    // stays and yields nothing, 1-2 is swept but only exits, and 6-7 crosses.
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}, {}, {}},
        {"enter", {}, {P(1, 2)}, {}, {}, {P(1, 2)}, {}},
        {"stay", {P(1, 2)}, {P(1, 2)}, {P(1, 2)}, {}, {}, {}},
        {"leave", {P(1, 2)}, {}, {P(1, 2)}, {P(1, 2)}, {}, {}},
        {"cross within the step", {}, {}, {P(1, 2)}, {}, {}, {P(1, 2)}},
        {"swept into and stays", {}, {P(1, 2)}, {P(1, 2)}, {}, {P(1, 2)}, {}},
        {"mixed",
         {P(1, 2), P(1, 3)},
         {P(1, 3), P(4, 5)},
         {P(1, 2), P(6, 7)},
         {P(1, 2)},
         {P(4, 5)},
         {P(6, 7)}},
    };
    for (const auto& c : cases) {
        const TriggerDiff d = diffTriggerPairs(c.before, c.after, c.swept);
        EXPECT_EQ(d.exits, c.exits) << c.name;
        EXPECT_EQ(d.entries, c.entries) << c.name;
        EXPECT_EQ(d.crossings, c.crossings) << c.name;
    }
}

TEST(PhysicsTriggerDiff, NormaliseSortsAndDropsDuplicates) {
    // The ids within a pair keep their order: 3-1 is not turned into 1-3.
    std::vector<TriggerPair> v{P(3, 1), P(1, 2), P(3, 1), P(1, 1)};
    normalisePairs(v);
    EXPECT_EQ(v, (std::vector<TriggerPair>{P(1, 1), P(1, 2), P(3, 1)}));
}

}  // namespace
}  // namespace cr::phys
