/*
 * Builds short sounds from fixed numbers. The tick, chime, jump, boost and countdown sounds fill
 * in a Tone, render it and mix a second render into the first, either by hand or through
 * withShimmer(). The win and lose phrases adjust stock instruments, put note tables and drum
 * patterns into a Song and hand it to renderPhrase(). The layered sounds use seeds 1 to 12, a pair
 * for each, so a new one keeps its seeds to itself by starting at 13.
 */
#include "tools/sfx/effects.h"

#include "tools/sfx/instruments.h"
#include "tools/sfx/sequencer.h"
#include "tools/sfx/tone.h"

namespace cr::sfx {

namespace {

// Sounds of one tone and a soft octave-up shimmer in triangle, which rounds the pulse's edge.
Samples withShimmer(Tone t, float shimmerGain, std::uint64_t seed) {
    Samples out = renderTone(t, seed);
    t.voice = Voice::Triangle;
    // Start and end double together, so a sweep keeps its ratio: the jump's 210 to 520 Hz becomes
    // 420 to 1040 Hz. The tone came in by value, so the caller's copy is untouched.
    t.startHz *= 2.0f;
    if (t.endHz > 0.0f) t.endHz *= 2.0f;
    t.gain *= shimmerGain;
    mixInto(out, renderTone(t, seed + 1), 0, false);
    return out;
}

}  // namespace

Samples clickEffect() {
    Tone t;
    t.voice = Voice::Square;
    t.duty = 0.5f;
    t.startHz = 1250.0f;
    t.endHz = 850.0f;
    t.gateSec = 0.012f;
    // The 12 ms gate closes inside the decay, at a level of about 0.49, so the 0.3 sustain is
    // never reached. With the release the envelope lasts 42 ms.
    t.env = {0.001f, 0.015f, 0.3f, 0.03f};
    t.cutoffHz = 3000.0f;
    Samples out = renderTone(t, 1);
    Tone body = t;
    body.voice = Voice::Triangle;
    body.startHz = 600.0f;
    body.endHz = 420.0f;
    body.gain = 0.8f;
    mixInto(out, renderTone(body, 2), 0, false);
    return out;
}

Samples coinEffect() { return coinStepEffect(0); }

Samples coinStepEffect(int step) {
    // A major pentatonic run from B5: pickups in a row climb it and never land on a sour note.
    static constexpr float kSemitones[kCoinSteps] = {0, 2, 4, 7, 9, 12, 14, 16};
    // Keeps the table index in range: -3 plays step 0 and 12 plays step 7, so a long run of
    // pickups stays on the top note.
    step = step < 0 ? 0 : (step >= kCoinSteps ? kCoinSteps - 1 : step);
    Tone t;
    t.voice = Voice::Square;
    t.duty = 0.5f;
    t.dutyEnd = 0.3f;
    t.startHz = midiToHz(83.0f + kSemitones[step]);  // B5 at the first step, then up a fourth
    // Taken from startHz so the glide is the same size at each step: 3% is about half a semitone.
    t.endHz = t.startHz * 1.03f;
    t.sweepSec = 0.4f;
    t.arpSemitones = {0.0f, 5.0f};
    t.arpStepSec = 0.075f;
    t.arpHold = true;
    t.gateSec = 0.1f;
    t.env = {0.003f, 0.08f, 0.55f, 0.28f};
    t.cutoffHz = 4000.0f;
    t.cutoffEndHz = 2500.0f;
    return withShimmer(t, 0.35f, 3);
}

Samples jumpEffect() {
    Tone t;
    t.voice = Voice::Square;
    t.duty = 0.25f;
    t.dutyEnd = 0.5f;
    t.startHz = 210.0f;
    t.endHz = 520.0f;
    t.sweepSec = 0.16f;
    // The gate closes 40 ms before the 0.16 s sweep ends, so the pitch is still rising as the
    // sound fades.
    t.gateSec = 0.12f;
    t.env = {0.004f, 0.08f, 0.55f, 0.09f};
    t.cutoffHz = 3200.0f;
    return withShimmer(t, 0.3f, 5);
}

Samples boostEffect() {
    Tone buzz;
    buzz.voice = Voice::Saw;
    buzz.startHz = 160.0f;
    buzz.endHz = 640.0f;
    buzz.sweepSec = 0.42f;
    buzz.gateSec = 0.38f;
    buzz.env = {0.03f, 0.15f, 0.7f, 0.2f};
    buzz.vibratoHz = 9.0f;
    buzz.vibratoCents = 25.0f;
    buzz.cutoffHz = 900.0f;
    buzz.cutoffEndHz = 3200.0f;
    Samples out = renderTone(buzz, 7);
    Tone air;
    air.voice = Voice::Noise;
    air.startHz = 16000.0f;
    air.gateSec = 0.3f;
    // The noise takes 0.12 s to swell, against 0.03 s for the buzz, so it comes in behind it. It
    // also ends first, at 0.55 s against 0.58 s.
    air.env = {0.12f, 0.1f, 0.6f, 0.25f};
    air.gain = 0.45f;
    air.cutoffHz = 700.0f;
    air.cutoffEndHz = 5000.0f;
    mixInto(out, renderTone(air, 8), 0, false);
    return out;
}

Samples beepEffect() {
    Tone t;
    t.voice = Voice::Square;
    t.duty = 0.5f;
    t.startHz = midiToHz(76.0f);  // E5
    t.gateSec = 0.13f;
    t.env = {0.004f, 0.05f, 0.7f, 0.06f};
    t.cutoffHz = 2800.0f;
    return withShimmer(t, 0.3f, 9);
}

Samples goEffect() {
    Tone t;
    t.voice = Voice::Square;
    t.duty = 0.5f;
    t.startHz = midiToHz(88.0f);  // E6, an octave over the beep
    t.gateSec = 0.36f;
    t.env = {0.004f, 0.1f, 0.65f, 0.18f};
    t.vibratoHz = 6.0f;
    t.vibratoCents = 10.0f;
    t.vibratoDelaySec = 0.15f;
    t.cutoffHz = 3600.0f;
    return withShimmer(t, 0.3f, 11);
}

Samples winEffect() {
    Song s;
    s.bpm = 150.0f;  // one step is a tenth of a second
    Instrument lead = leadInstrument(0.25f, 3400.0f, 0.5f);
    lead.tone.vibratoDelaySec = 0.2f;
    lead.tone.vibratoCents = 15.0f;
    lead.tone.env.releaseSec = 0.25f;
    // The three pitched parts each add up to 15 steps, 1.5 s, and start their last long note at
    // step 7. Change one table and the others must follow.
    s.parts.push_back({lead, "C5:1 E5:1 G5:1 C6:3 G5:1 C6:8"});
    Instrument harmony = stabInstrument(0.22f);
    // The stock stab decays to a quarter of its level, too thin for a closing chord of eight
    // steps, so the whole envelope is replaced.
    harmony.tone.env = {0.006f, 0.2f, 0.5f, 0.25f};
    harmony.legato = 0.9f;
    s.parts.push_back({harmony, "-:3 E5+G5:3 -:1 E5+G5:8"});
    Instrument bass = bassInstrument(0.6f);
    bass.tone.env.releaseSec = 0.2f;
    s.parts.push_back({bass, "C3:3 G3:3 -:1 C3:8"});
    Instrument crash = hatInstrument(0.25f);
    crash.tone.env = {0.002f, 0.2f, 0.2f, 0.4f};
    crash.tone.cutoffHz = 7000.0f;
    crash.tone.cutoffEndHz = 2000.0f;
    // Counting from 0, the kick falls on steps 0 and 6 and the crash on step 7, together with the
    // final chord.
    s.drums.push_back({kickInstrument(0.7f), "x.....x"});
    s.drums.push_back({crash, ".......x"});
    return renderPhrase(s);
}

Samples loseEffect() {
    Song s;
    s.bpm = 100.0f;
    Instrument lead = leadInstrument(0.5f, 1800.0f, 0.5f);
    lead.tone.env = {0.02f, 0.2f, 0.6f, 0.35f};
    lead.tone.vibratoHz = 4.5f;
    lead.tone.vibratoCents = 18.0f;
    // A two-step note lasts 0.3 s here, less than this delay, so only the final A4 of 1.2 s wavers
    // while it is held.
    lead.tone.vibratoDelaySec = 0.35f;
    lead.legato = 0.95f;
    s.parts.push_back({lead, "E5:2 D5:2 C5:2 B4:2 A4:8"});
    Instrument bass = bassInstrument(0.55f);
    bass.tone.env = {0.02f, 0.3f, 0.6f, 0.4f};
    bass.legato = 0.95f;
    s.parts.push_back({bass, "C3:4 G2:4 F2:8"});
    return renderPhrase(s);
}

}  // namespace cr::sfx
