/*
 * Compares sorted lists of trigger pairs with linear set operations, which give wrong results on
 * unsorted input; the normalising function puts a list in that form.
 */
#include "engine/physics/backend/trigger_diff.h"

#include <algorithm>
#include <iterator>

namespace cr::phys {

TriggerDiff diffTriggerPairs(const std::vector<TriggerPair>& before,
                             const std::vector<TriggerPair>& after,
                             const std::vector<TriggerPair>& swept) {
    TriggerDiff d;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(d.exits));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(d.entries));
    std::vector<TriggerPair> either;
    std::set_union(before.begin(), before.end(), after.begin(), after.end(),
                   std::back_inserter(either));
    // A swept pair also touching before or after is dropped here, so it isn't reported twice.
    std::set_difference(swept.begin(), swept.end(), either.begin(), either.end(),
                        std::back_inserter(d.crossings));
    return d;
}

void normalisePairs(std::vector<TriggerPair>& pairs) {
    std::sort(pairs.begin(), pairs.end());
    // `unique` removes only neighbouring duplicates, hence the sort first.
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

}  // namespace cr::phys
