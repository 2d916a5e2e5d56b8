/*
 * Computes a tone sample by sample: pitch gives a phase step, the phase drives the chosen voice,
 * and the result passes through a gliding low-pass, the gain and the envelope. Phase, filter state
 * and the held noise value carry over between samples, so samples must be made in order. Finished
 * tones are then added into a larger buffer, either wrapped or growing.
 */
#include "tools/sfx/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/filter.h"
#include "tools/sfx/prng.h"

namespace cr::sfx {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

double pitchAt(const Tone& tone, double t) {
    double hz = tone.startHz;
    if (tone.endHz > 0.0f && tone.endHz != tone.startHz) {
        // Without a sweep time the sweep spans the gate, taken as at least 1 ms so the division
        // below has a non-zero span.
        double span = tone.sweepSec > 0.0f ? tone.sweepSec : std::fmax(tone.gateSec, 1e-3f);
        double k = std::fmin(t / span, 1.0);
        // Equal times cover equal musical intervals: halfway from 440 to 880 Hz gives about 622
        // Hz, not 660.
        hz = tone.startHz * std::pow(static_cast<double>(tone.endHz) / tone.startHz, k);
    }
    if (!tone.arpSemitones.empty() && tone.arpStepSec > 0.0f) {
        auto n = static_cast<long long>(tone.arpSemitones.size());
        auto step = static_cast<long long>(t / tone.arpStepSec);
        // With three entries, step 4 cycles to entry 1, or stays on entry 2 when held.
        step = tone.arpHold ? std::min(step, n - 1) : step % n;
        hz *= std::exp2(tone.arpSemitones[static_cast<std::size_t>(step)] / 12.0);
    }
    if (tone.vibratoHz > 0.0f && tone.vibratoCents > 0.0f) {
        double fade = tone.vibratoDelaySec > 0.0f ? std::fmin(t / tone.vibratoDelaySec, 1.0) : 1.0;
        double cents = tone.vibratoCents * fade * std::sin(kTwoPi * tone.vibratoHz * t);
        hz *= std::exp2(cents / 1200.0);
    }
    return hz;
}

}  // namespace

float midiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

Samples renderTone(const Tone& tone, std::uint64_t seed) {
    const double rate = kSampleRate;
    const float length = adsrLength(tone.env, tone.gateSec);
    const auto count = static_cast<std::size_t>(std::ceil(length * rate));
    Samples out(count);
    Prng noise(seed);
    LowPass lp;
    double phase = 0.0;
    // Drawn before the loop so that noise has a value before its phase first wraps.
    float held = noise.range(-1.0f, 1.0f);
    const float dutyEnd = tone.dutyEnd < 0.0f ? tone.duty : tone.dutyEnd;
    const float cutEnd = tone.cutoffEndHz > 0.0f ? tone.cutoffEndHz : tone.cutoffHz;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const float k = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        // Noise may draw a new value every sample; a tone above half the rate would only alias.
        const double most = tone.voice == Voice::Noise ? 1.0 : 0.5;
        const double step = std::fmin(pitchAt(tone, t) / rate, most);
        float v = 0.0f;
        switch (tone.voice) {
        case Voice::Square: v = pulseWave(phase, step, lerp(tone.duty, dutyEnd, k)); break;
        case Voice::Saw: v = sawWave(phase, step); break;
        case Voice::Triangle: v = triangleWave(phase); break;
        case Voice::Noise: v = held; break;
        }
        phase += step;
        // A step is at most 1, so one subtraction brings the phase back below 1. Noise changes its
        // value only here, which is how pitch sets its draw rate.
        if (phase >= 1.0) {
            phase -= 1.0;
            held = noise.range(-1.0f, 1.0f);
        }
        // Cutoff glides geometrically, the way the ear hears a filter sweep as even.
        float cut = tone.cutoffHz * std::pow(cutEnd / tone.cutoffHz, k);
        v = lp.step(v, lowPassCoefficient(cut, static_cast<float>(rate)));
        out[i] = v * tone.gain * adsrLevel(tone.env, tone.gateSec, static_cast<float>(t));
    }
    return out;
}

void mixInto(Samples& dst, const Samples& src, std::size_t offset, bool wrap) {
    if (wrap) {
        // An empty buffer would make the modulo below divide by zero. A tail longer than the
        // buffer goes round more than once.
        if (dst.empty()) return;
        for (std::size_t i = 0; i < src.size(); ++i) dst[(offset + i) % dst.size()] += src[i];
        return;
    }
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i];
}

}  // namespace cr::sfx
