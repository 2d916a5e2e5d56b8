/*
 * Computes how far a clip's root curves travel between two playback times, as an offset and a turn
 * in the root's frame at the start. The unwrapped time span is cut at the cycle borders, each
 * piece is mapped to clip-local times and measured from the curves at its two ends, and the pieces
 * are chained in playing order. Nothing is kept between calls.
 */
#include "engine/anim/root_motion.h"

#include "engine/anim/euler.h"

#include <algorithm>
#include <cmath>

namespace cr::anim {

namespace {

struct RootCurves {
    const Curve* position = nullptr;
    const Curve* rotation = nullptr;
};

// The pointers lead into clip.curves, so they hold only while the clip is left unchanged. A curve
// that is not found stays null.
RootCurves rootCurves(const Clip& clip) {
    RootCurves rc;
    int p = clip.findCurve("", Channel::Position);
    int r = clip.findCurve("", Channel::Rotation);
    if (p >= 0) rc.position = &clip.curves[std::size_t(p)].curve;
    if (r >= 0) rc.rotation = &clip.curves[std::size_t(r)].curve;
    return rc;
}

// Motion between two clip-local times (seconds, 0..length; `b` < `a` runs backwards).
RootMotion segment(const RootCurves& rc, float a, float b) {
    RootMotion m;
    glm::quat qa = rc.rotation ? eulerDegreesToQuat(rc.rotation->evaluate(a)) : glm::identity<glm::quat>();
    if (rc.position) {
        // Turning the difference back by the starting rotation gives it in the root's own axes: a
        // root turned 90 degrees about Y that moves 1 along +X in the clip has moved 1 along its
        // own +Z.
        m.deltaPosition = glm::inverse(qa) * (rc.position->evaluate(b) - rc.position->evaluate(a));
    }
    if (rc.rotation) {
        m.deltaRotation = glm::normalize(glm::inverse(qa) * eulerDegreesToQuat(rc.rotation->evaluate(b)));
    }
    return m;
}

}  // namespace

RootMotion chain(const RootMotion& first, const RootMotion& next) {
    RootMotion m;
    // The second offset is given in the frame where the first motion ends, so it is turned by the
    // first rotation before adding.
    m.deltaPosition = first.deltaPosition + first.deltaRotation * next.deltaPosition;
    m.deltaRotation = glm::normalize(first.deltaRotation * next.deltaRotation);
    return m;
}

RootMotion rootMotionBetween(const Clip& clip, WrapMode wrap, double from, double to) {
    RootMotion total;
    RootCurves rc = rootCurves(clip);
    if ((!rc.position && !rc.rotation) || from == to) return total;
    double len = clip.length;
    if (len <= 0.0) return total;

    // Time outside the clip adds no motion: in a clip of 2 s, a step from 1.5 to 3 counts as 1.5
    // to 2.
    if (wrap == WrapMode::Once || wrap == WrapMode::Clamp) {
        auto a = static_cast<float>(std::clamp(from, 0.0, len));
        auto b = static_cast<float>(std::clamp(to, 0.0, len));
        return a == b ? total : segment(rc, a, b);
    }

    // Walk the cycles the step touches. In a ping-pong clip every second cycle runs backwards.
    auto local = [&](double t, double n) {
        // The cycle is passed in because a border time belongs to two of them: with a length of 2,
        // t = 2 is local 2 in cycle 0 but local 0 in cycle 1.
        double u = std::clamp(t - n * len, 0.0, len);
        bool backwards = wrap == WrapMode::PingPong && std::fmod(std::abs(n), 2.0) == 1.0;
        return static_cast<float>(backwards ? len - u : u);
    };
    double n = std::floor(from / len);
    if (to > from) {
        // In a looping clip of length 2, a step from 1.5 to 4.5 gives the pieces 1.5 to 2, 0 to 2
        // and 0 to 0.5.
        for (;; n += 1.0) {
            double start = std::max(from, n * len);
            double end = std::min(to, (n + 1.0) * len);
            if (end > start) total = chain(total, segment(rc, local(start, n), local(end, n)));
            if (to <= (n + 1.0) * len) break;
        }
    } else {
        // Starting on a border gives an empty first piece, which is skipped: with length 2, from 4
        // to 3 begins at cycle 2, then measures cycle 1 from local 2 to 1 when looping.
        for (;; n -= 1.0) {
            double start = std::min(from, (n + 1.0) * len);
            double end = std::max(to, n * len);
            if (start > end) total = chain(total, segment(rc, local(start, n), local(end, n)));
            if (to >= n * len) break;
        }
    }
    return total;
}

}  // namespace cr::anim
