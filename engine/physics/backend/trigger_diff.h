#pragma once
// Trigger pairs of one step against the last: what began, what ended, and what was crossed within
// the step (seen only by a sweep, touching neither before nor after).
#include "engine/physics/backend/types.h"

#include <vector>

namespace cr::phys {

/// A trigger pair (canonical order: trigger first; both triggers: lower id first).
struct TriggerPair {
    ColliderId a;
    ColliderId b;
    auto operator<=>(const TriggerPair&) const = default;
};

struct TriggerDiff {
    std::vector<TriggerPair> exits;
    std::vector<TriggerPair> entries;
    std::vector<TriggerPair> crossings;
};

/// All three inputs sorted and free of duplicates; so are the outputs.
TriggerDiff diffTriggerPairs(const std::vector<TriggerPair>& before,
                             const std::vector<TriggerPair>& after,
                             const std::vector<TriggerPair>& swept);

/// Sorts and removes duplicates.
void normalisePairs(std::vector<TriggerPair>& pairs);

}  // namespace cr::phys
