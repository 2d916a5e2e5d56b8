/*
 * Keeps the pairs in one vector sorted by (a, b), so that adding, removing and looking up are
 * binary searches. The order of the ids matters: (a, b) and (b, a) are different pairs here.
 */
#include "engine/physics/trigger_pairs.h"

#include "engine/physics/collider.h"

#include <algorithm>

namespace cr {

namespace {

// Compares a first, then b: (2, 9) comes before (3, 1), and that before (3, 4).
bool before(const TriggerPairs::Pair& p, phys::ColliderId a, phys::ColliderId b) {
    return p.a < a || (p.a == a && p.b < b);
}

}  // namespace

bool TriggerPairs::add(const Pair& pair) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), pair,
                               [](const Pair& p, const Pair& q) { return before(p, q.a, q.b); });
    if (it != pairs_.end() && it->a == pair.a && it->b == pair.b) return false;
    // The search stopped at the first pair not before this one, so inserting there keeps the
    // order.
    pairs_.insert(it, pair);
    return true;
}

bool TriggerPairs::remove(phys::ColliderId a, phys::ColliderId b, Pair* taken) {
    // The lambda captures both ids and ignores the searched value, which spares building a whole
    // Pair.
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), a,
                               [&](const Pair& p, phys::ColliderId) { return before(p, a, b); });
    if (it == pairs_.end() || it->a != a || it->b != b) return false;
    if (taken) *taken = *it;
    pairs_.erase(it);
    return true;
}

std::vector<TriggerPairs::Pair> TriggerPairs::removeAllOf(phys::ColliderId id) {
    std::vector<Pair> out;
    // Must be stable: a plain partition could shuffle the kept pairs and break the binary
    // searches.
    auto keep = std::stable_partition(pairs_.begin(), pairs_.end(),
                                      [&](const Pair& p) { return p.a != id && p.b != id; });
    out.assign(keep, pairs_.end());
    pairs_.erase(keep, pairs_.end());
    return out;
}

bool TriggerPairs::contains(phys::ColliderId a, phys::ColliderId b) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), a,
                               [&](const Pair& p, phys::ColliderId) { return before(p, a, b); });
    return it != pairs_.end() && it->a == a && it->b == b;
}

}  // namespace cr
