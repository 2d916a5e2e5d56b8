#pragma once
// The gentle low-pass that takes the fizz off square and saw voices: two one-pole stages in a row,
// 12 dB per octave, no resonance, so it can never ring or overshoot.

namespace cr::sfx {

/// One-pole smoothing factor for a cutoff of `cutoffHz` at `sampleRate` samples per second.
float lowPassCoefficient(float cutoffHz, float sampleRate);

struct LowPass {
    float s1 = 0.0f;
    float s2 = 0.0f;

    /// Filters one sample with the given smoothing factor (see lowPassCoefficient).
    float step(float x, float coefficient);
};

}  // namespace cr::sfx
