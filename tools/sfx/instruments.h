#pragma once
// The small band every tune and jingle is played on. Kept soft on purpose: rounded attacks, filters
// under 4 kHz for the pitched voices, percussion well below the melody.
#include "tools/sfx/sequencer.h"

namespace cr::sfx {

/// Melody voice: a pulse of `duty` (0..1) under a low-pass at `cutoffHz`, with a delayed vibrato.
Instrument leadInstrument(float duty, float cutoffHz, float gain);
/// Round bass: triangle, plucked then held.
Instrument bassInstrument(float gain);
/// Short chord stab for the off-beats: a thin pulse that dies away quickly.
Instrument stabInstrument(float gain);
/// Soft kick: a triangle dropping fast in pitch.
Instrument kickInstrument(float gain);
/// Snare: filtered noise.
Instrument snareInstrument(float gain);
/// Closed hat: bright noise, very short.
Instrument hatInstrument(float gain);

}  // namespace cr::sfx
