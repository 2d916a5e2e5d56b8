/*
 * Detects pickups by watching the source's play count, then loads the clip for the next one ahead
 * of time. Several plays within one frame therefore raise the chime by a single step.
 */
#include "race/coin_chime.h"

#include "engine/assets/field_codecs.h"

#include <algorithm>

namespace race {

using namespace cr;

int coinChimeStep(int lastStep, double sinceLast, double resetAfter, int steps) {
    if (steps <= 0) return 0;
    if (lastStep < 0 || sinceLast > resetAfter) return 0;
    return std::min(lastStep + 1, steps - 1);
}

void CoinChime::onStart() {
    // Plays made before the start are not counted as coins.
    if (source) seenPlays_ = source->plays();
}

void CoinChime::onFrame() {
    if (!source || clips.empty()) return;
    const double now = world().time().time;
    // A coin was taken since the last frame: it sounded the chime that was ready.
    if (source->plays() != seenPlays_) {
        seenPlays_ = source->plays();
        // prepared_ is -1 until a clip has been chosen, and such a play counts as the lowest
        // chime.
        lastStep_ = std::max(prepared_, 0);
        lastAt_ = now;
    }
    // With 3 clips, quick coins sound 0, 1, 2, 2.
    const int next = coinChimeStep(lastStep_, now - lastAt_, resetAfter, static_cast<int>(clips.size()));
    if (next != prepared_) {
        prepared_ = next;
        source->clip = clips[static_cast<std::size_t>(next)];
    }
}

void CoinChime::describe(cr::TypeRegistry& registry) {
    registry.component<CoinChime>("CoinChime")
        .field("source", &CoinChime::source)
        .field("clips", &CoinChime::clips)
        .field("resetAfter", &CoinChime::resetAfter);
}

}  // namespace race
