/*
 * Turns a cutoff into a smoothing factor and runs samples through two chained stages, whose state
 * carries over from one sample to the next.
 */
#include "tools/sfx/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cr::sfx {

float lowPassCoefficient(float cutoffHz, float sampleRate) {
    // Staying below half the sample rate keeps the factor under about 0.954.
    float fc = std::clamp(cutoffHz, 1.0f, sampleRate * 0.49f);
    return 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * fc / sampleRate);
}

float LowPass::step(float x, float coefficient) {
    s1 += coefficient * (x - s1);
    s2 += coefficient * (s1 - s2);
    return s2;
}

}  // namespace cr::sfx
