/*
 * Computes single waveform samples from a phase alone, keeping no state, so the caller must
 * advance and wrap the phase. Jumps in the pulse and saw are softened by a shared correction.
 */
#include "tools/sfx/voice.h"

namespace cr::sfx {

namespace {

// Correction for a unit step at phase 0, spread over one sample on each side of the jump.
double polyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    // Just after the jump the correction runs from -1 to 0, so a pulse at phase 0 gives 1 - 1 = 0,
    // the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double p) { return p - static_cast<double>(static_cast<long long>(p)); }

}  // namespace

float pulseWave(double phase, double phaseStep, float duty) {
    double d = duty < 0.01f ? 0.01 : (duty > 0.99f ? 0.99 : static_cast<double>(duty));
    double v = phase < d ? 1.0 : -1.0;
    v += polyBlep(phase, phaseStep);
    // Shifting by 1 - d moves the falling edge to phase 0, where the correction applies.
    v -= polyBlep(wrap(phase + 1.0 - d), phaseStep);
    return static_cast<float>(v - (2.0 * d - 1.0));
}

float sawWave(double phase, double phaseStep) {
    return static_cast<float>(2.0 * phase - 1.0 - polyBlep(phase, phaseStep));
}

float triangleWave(double phase) {
    double v = phase < 0.25 ? 4.0 * phase : (phase < 0.75 ? 2.0 - 4.0 * phase : 4.0 * phase - 4.0);
    return static_cast<float>(v);
}

}  // namespace cr::sfx
