#pragma once
// Levels and the final mastering step: every sound leaves the synthesiser with a known peak, and a
// soft knee rounds off the rare stacked transient instead of letting it set the whole level.
#include <vector>

namespace cr::sfx {

using Samples = std::vector<float>;

/// Identity below `knee` (0..1 of full scale); above it bends smoothly towards 1, which it only
/// reaches (in float) for inputs far beyond full scale.
float softLimit(float x, float knee);

/// Largest absolute sample (full scale = 1).
float peakOf(const Samples& s);
/// Root mean square over all samples (full scale = 1).
float rmsOf(const Samples& s);
/// Full scale fraction to decibels relative to full scale.
float toDbfs(float level);

/// Normalises `s`, drives it by `drive` (>= 1 squeezes peaks) into the soft knee, and scales the
/// result to peak exactly at `peak` (full scale fraction). Silence stays silence.
Samples master(Samples s, float peak, float drive);

}  // namespace cr::sfx
