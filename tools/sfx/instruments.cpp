/*
 * Presets for the band: each function fills a fresh Instrument and returns it by value, so a
 * caller can adjust its copy, as the win and lose phrases do. The pitched voices set a legato and
 * leave pitch and gate alone, since those come from the note table. The drums have no notes to
 * read, so they carry their own startHz and gateSec.
 */
#include "tools/sfx/instruments.h"

namespace cr::sfx {

Instrument leadInstrument(float duty, float cutoffHz, float gain) {
    Instrument i;
    i.tone.voice = Voice::Square;
    i.tone.duty = duty;
    i.tone.env = {0.008f, 0.12f, 0.55f, 0.09f};
    i.tone.gain = gain;
    i.tone.vibratoHz = 5.5f;
    i.tone.vibratoCents = 12.0f;
    i.tone.vibratoDelaySec = 0.25f;
    i.tone.cutoffHz = cutoffHz;
    i.legato = 0.85f;
    return i;
}

Instrument bassInstrument(float gain) {
    Instrument i;
    i.tone.voice = Voice::Triangle;
    i.tone.env = {0.006f, 0.15f, 0.7f, 0.06f};
    i.tone.gain = gain;
    i.tone.cutoffHz = 2500.0f;
    i.legato = 0.8f;
    return i;
}

Instrument stabInstrument(float gain) {
    Instrument i;
    i.tone.voice = Voice::Square;
    i.tone.duty = 0.25f;
    // The level is down to a quarter after 94 ms, which keeps a chord short even when its note is
    // longer.
    i.tone.env = {0.004f, 0.09f, 0.25f, 0.05f};
    i.tone.gain = gain;
    i.tone.cutoffHz = 2200.0f;
    i.legato = 0.7f;
    return i;
}

Instrument kickInstrument(float gain) {
    Instrument i;
    i.tone.voice = Voice::Triangle;
    i.tone.startHz = 140.0f;
    i.tone.endHz = 45.0f;
    i.tone.sweepSec = 0.07f;
    // The gate closes in mid-decay, at a level of about 0.77, and the release takes it to silence
    // at 0.11 s. The pitch drop runs on into that release.
    i.tone.gateSec = 0.03f;
    i.tone.env = {0.002f, 0.06f, 0.5f, 0.08f};
    i.tone.gain = gain;
    i.tone.cutoffHz = 1200.0f;
    return i;
}

Instrument snareInstrument(float gain) {
    Instrument i;
    i.tone.voice = Voice::Noise;
    i.tone.startHz = 9000.0f;
    i.tone.gateSec = 0.02f;
    i.tone.env = {0.002f, 0.05f, 0.35f, 0.09f};
    i.tone.gain = gain;
    i.tone.cutoffHz = 5000.0f;
    i.tone.cutoffEndHz = 2500.0f;
    return i;
}

Instrument hatInstrument(float gain) {
    Instrument i;
    i.tone.voice = Voice::Noise;
    i.tone.startHz = 22050.0f;
    i.tone.gateSec = 0.005f;
    // Silent after 35 ms, the shortest envelope of the six.
    i.tone.env = {0.001f, 0.02f, 0.2f, 0.03f};
    i.tone.gain = gain;
    i.tone.cutoffHz = 9000.0f;
    return i;
}

}  // namespace cr::sfx
