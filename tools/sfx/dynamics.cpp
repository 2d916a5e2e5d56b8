/*
 * Measures sample buffers and masters them. master() brings the peak to the drive level, bends the
 * samples through softLimit(), then measures again, because the knee has lowered the peak by an
 * amount that depends on the drive.
 */
#include "tools/sfx/dynamics.h"

#include <cmath>

namespace cr::sfx {

float softLimit(float x, float knee) {
    float a = std::fabs(x);
    if (a <= knee) return x;
    // With a knee of 0.6 the room is 0.4, so an input of 1.0 gives 0.6 + 0.4 * tanh(1), about
    // 0.905.
    float room = 1.0f - knee;
    float y = knee + room * std::tanh((a - knee) / room);
    return x < 0.0f ? -y : y;
}

float peakOf(const Samples& s) {
    float p = 0.0f;
    for (float v : s) p = std::fmax(p, std::fabs(v));
    return p;
}

float rmsOf(const Samples& s) {
    if (s.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float toDbfs(float level) { return level > 0.0f ? 20.0f * std::log10(level) : -200.0f; }

Samples master(Samples s, float peak, float drive) {
    float p = peakOf(s);
    // An empty or all-zero buffer has no peak to divide by, so it goes back unchanged.
    if (p <= 0.0f) return s;
    float in = drive / p;
    for (float& v : s) v = softLimit(v * in, 0.6f);
    float out = peak / peakOf(s);
    for (float& v : s) v *= out;
    return s;
}

}  // namespace cr::sfx
