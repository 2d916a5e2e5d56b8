#pragma once
// One sounding note of one voice: pitch (with sweep, vibrato and arpeggio), envelope and filter.
// Everything the effects and the sequencer play is built from these.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/sfx/dynamics.h"
#include "tools/sfx/envelope.h"
#include "tools/sfx/voice.h"

namespace cr::sfx {

/// Output rate of every sound, samples per second.
inline constexpr int kSampleRate = 22050;

struct Tone {
    Voice voice = Voice::Square;
    float duty = 0.5f;             ///< square only: high fraction of the period at the start, 0..1
    float dutyEnd = -1.0f;         ///< duty at the end of the tone; negative keeps `duty`
    float startHz = 440.0f;        ///< pitch at the start, Hz (for noise: how often a new value is drawn)
    float endHz = 0.0f;            ///< pitch reached after `sweepSec`, Hz; 0 keeps `startHz`
    float sweepSec = 0.0f;         ///< seconds of the (exponential) sweep; 0 sweeps over the gate
    float gateSec = 0.2f;          ///< seconds the note is held before its release
    Adsr env;
    float gain = 1.0f;             ///< linear amplitude
    float vibratoHz = 0.0f;        ///< vibrato rate, Hz
    float vibratoCents = 0.0f;     ///< vibrato depth, cents either side
    float vibratoDelaySec = 0.0f;  ///< seconds before the vibrato has faded fully in
    std::vector<float> arpSemitones;  ///< pitch steps cycled through, semitones above the pitch
    float arpStepSec = 0.05f;      ///< seconds per arpeggio step
    bool arpHold = false;          ///< stay on the last step instead of cycling
    float cutoffHz = 5000.0f;      ///< low-pass cutoff at the start, Hz
    float cutoffEndHz = 0.0f;      ///< cutoff at the end of the tone, Hz; 0 keeps `cutoffHz`
};

/// Renders the tone from its start until its release has ended. `seed` drives the noise voice.
Samples renderTone(const Tone& tone, std::uint64_t seed);

/// Adds `src` into `dst` starting at sample `offset`. With `wrap`, what runs past the end of `dst`
/// continues at its start (how loop tails reach the loop's beginning); otherwise `dst` grows.
void mixInto(Samples& dst, const Samples& src, std::size_t offset, bool wrap);

/// Pitch of a MIDI note number in Hz (A4 = 69 = 440 Hz).
float midiToHz(float midi);

}  // namespace cr::sfx
