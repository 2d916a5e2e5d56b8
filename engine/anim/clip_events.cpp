#include "engine/anim/clip_events.h"

#include <algorithm>
#include <cmath>

namespace cr::anim {

namespace {

struct Span {
    double from, to;
    bool includeFrom;
    bool forward() const { return to >= from; }
    bool contains(double t) const {
        if (forward()) return (includeFrom ? t >= from : t > from) && t <= to;
        return (includeFrom ? t <= from : t < from) && t >= to;
    }
    double lo() const { return std::min(from, to); }
    double hi() const { return std::max(from, to); }
};

// The first `limit` moments e + k * period in the span, in playback order. Each candidate is
// computed the same way whatever the span, so adjacent spans can never both claim one. The walk
// starts just outside the span and stops at the limit, so a tiny period over a long step (a 1e-9 s
// clip, a huge speed) costs a few candidates, not one per period.
void periodic(const Span& span, double e, double period, std::size_t index, std::size_t limit,
              std::vector<EventCrossing>& out) {
    const bool forward = span.forward();
    double k = forward ? std::floor((span.lo() - e) / period) - 1.0 : std::floor((span.hi() - e) / period) + 1.0;
    const double step = forward ? 1.0 : -1.0;
    std::size_t found = 0;
    // Two candidates before the span at most, then the ones in it; past 2^53 periods k + 1 == k, and
    // the count still ends the walk.
    for (std::size_t tries = 0; tries < limit + 3 && found < limit; ++tries, k += step) {
        double t = e + k * period;
        if (forward ? t > span.hi() : t < span.lo()) break;
        // Playback starts at 0: the repeat of an event at the clip's end that would land on 0 has not
        // been reached yet, and times below 0 are before the clip.
        if (t < 0.0 || (t == 0.0 && e > 0.0)) continue;
        if (span.contains(t)) {
            out.push_back({index, t});
            ++found;
        }
    }
}

}  // namespace

void eventsCrossed(const Clip& clip, WrapMode wrap, double from, double to, bool includeFrom,
                   std::vector<EventCrossing>& out) {
    if (clip.events.empty()) return;
    if (from == to && !includeFrom) return;
    Span span{from, to, includeFrom};
    std::size_t first = out.size();
    double len = clip.length;
    bool repeats = len > 0.0 && (wrap == WrapMode::Loop || wrap == WrapMode::PingPong);
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        double e = clip.events[i].time;
        if (!repeats) {
            if (span.contains(e)) out.push_back({i, e});
        } else if (wrap == WrapMode::Loop) {
            periodic(span, e, len, i, kMaxPassesPerStep, out);
        } else {
            // Out at e, back at 2L - e; the two coincide at the turning points 0 and L.
            const std::size_t before = out.size();
            periodic(span, e, 2.0 * len, i, kMaxPassesPerStep, out);
            if (e > 0.0 && e < len) {
                periodic(span, 2.0 * len - e, 2.0 * len, i, kMaxPassesPerStep, out);
                // The first passings of the two series together, in playback order.
                auto from = out.begin() + static_cast<std::ptrdiff_t>(before);
                bool fwd = span.forward();
                std::sort(from, out.end(), [fwd](const EventCrossing& a, const EventCrossing& b) {
                    return fwd ? a.time < b.time : a.time > b.time;
                });
                if (out.size() - before > kMaxPassesPerStep) out.resize(before + kMaxPassesPerStep);
            }
        }
    }
    bool forward = span.forward();
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [forward](const EventCrossing& a, const EventCrossing& b) {
                         if (a.time != b.time) return forward ? a.time < b.time : a.time > b.time;
                         return a.event < b.event;
                     });
}

std::vector<EventCrossing> eventsCrossed(const Clip& clip, double from, double to, bool includeFrom) {
    std::vector<EventCrossing> out;
    eventsCrossed(clip, clip.wrap, from, to, includeFrom, out);
    return out;
}

}  // namespace cr::anim
