#pragma once
// The four chip voices as pure functions of phase. Square and saw are band-limited with a
// polynomial step correction, which removes most of the aliasing hiss that makes naive chip tones
// sound harsh at a 22 kHz sample rate.

namespace cr::sfx {

enum class Voice { Square, Saw, Triangle, Noise };

/// Pulse wave with its mean removed (so no offset thumps when notes start and stop).
/// `phase` in cycles [0, 1); `phaseStep` in cycles per sample; `duty` the high fraction (0..1).
float pulseWave(double phase, double phaseStep, float duty);

/// Rising saw in [-1, 1]. `phase` in cycles [0, 1); `phaseStep` in cycles per sample.
float sawWave(double phase, double phaseStep);

/// Triangle in [-1, 1], starting at 0 and rising. `phase` in cycles [0, 1).
float triangleWave(double phase);

}  // namespace cr::sfx
