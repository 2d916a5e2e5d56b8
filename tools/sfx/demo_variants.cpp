/*
 * Makes families of short game sounds from a kind and an index. Each call sets up a fresh dial,
 * hands it to the function for that kind, which fills in a tone description, and renders that to
 * samples. The generator moves on with every draw, so adding, removing or reordering a draw
 * changes the parameters drawn after it.
 */
#include "tools/sfx/demo_variants.h"

#include <cmath>
#include <vector>

#include "tools/sfx/prng.h"
#include "tools/sfx/tone.h"

namespace cr::sfx {

namespace {

// Each kind walks its index through a few fixed choices (so neighbours always differ in something
// you can hear) and draws the rest of its parameters from a generator seeded by kind and index.
struct Dial {
    // Must not be negative, since it is used with % to pick array entries.
    int index;
    Prng rng;
    // Listing a voice twice doubles its share: with Square, Square, Triangle, Saw, half of the
    // indices get Square.
    Voice voice(std::initializer_list<Voice> voices) const {
        return voices.begin()[index % static_cast<int>(voices.size())];
    }
    float duty() const {
        static constexpr float kDuties[3] = {0.125f, 0.25f, 0.5f};
        // Halving the index makes the duty change on every second one: 0 and 1 give 0.125, 2 and 3
        // give 0.25, 4 and 5 give 0.5, then it starts over.
        return kDuties[(index / 2) % 3];
    }
    // Spreads the index over an octave range in whole semitones, then nudges it a little.
    float pitch(float baseHz, int semitoneSpan) {
        // Steps of 7 put neighbours far apart: a span of 12 gives 0, 7, 2, 9, 4 and so on,
        // reaching all 12 semitones before repeating.
        int semis = (index * 7) % semitoneSpan;
        // Twelve semitones double the frequency: 7 of them above 260 Hz give about 390 Hz before
        // the nudge of up to 0.3 semitone.
        return baseHz * std::exp2((static_cast<float>(semis) + rng.range(-0.3f, 0.3f)) / 12.0f);
    }
};

Samples jump(Dial& d) {
    Tone t;
    t.voice = d.voice({Voice::Square, Voice::Square, Voice::Triangle, Voice::Saw});
    t.duty = d.duty();
    // The duty can only widen or stay, and is capped at 0.5, so a tone that starts at 0.5 keeps
    // it.
    t.dutyEnd = std::fmin(0.5f, t.duty * d.rng.range(1.0f, 2.5f));
    t.startHz = d.pitch(160.0f, 14);
    t.endHz = t.startHz * d.rng.range(1.8f, 3.2f);
    t.gateSec = d.rng.range(0.07f, 0.2f);
    t.sweepSec = t.gateSec * d.rng.range(0.8f, 1.4f);
    // Braced values are evaluated left to right, so these draws have a fixed order; as plain
    // function arguments they would not.
    t.env = {0.003f, d.rng.range(0.04f, 0.14f), d.rng.range(0.35f, 0.8f), d.rng.range(0.05f, 0.14f)};
    t.cutoffHz = d.rng.range(2800.0f, 4500.0f);
    return renderTone(t, d.rng.next());
}

Samples powerup(Dial& d) {
    static const std::vector<std::vector<float>> kArps = {
        {0, 4, 7, 12}, {0, 3, 7, 10, 12}, {0, 5, 7, 12}, {0, 4, 7, 11, 14}, {0, 7, 12, 16, 19}};
    Tone t;
    t.voice = d.voice({Voice::Square, Voice::Triangle, Voice::Square, Voice::Saw, Voice::Square});
    t.duty = d.duty();
    t.startHz = d.pitch(260.0f, 12);
    t.endHz = t.startHz * d.rng.range(1.2f, 2.0f);
    // Dividing by 5, the length of the voice list, holds one arpeggio while the voices go round,
    // so the pairing repeats only after 25 indices.
    t.arpSemitones = kArps[static_cast<std::size_t>((d.index / 5) % 5)];
    t.arpStepSec = d.rng.range(0.035f, 0.075f);
    t.gateSec = d.rng.range(0.3f, 0.6f);
    t.env = {0.005f, d.rng.range(0.05f, 0.2f), d.rng.range(0.5f, 0.8f), d.rng.range(0.1f, 0.25f)};
    t.vibratoHz = d.rng.range(5.0f, 8.0f);
    t.vibratoCents = d.rng.range(0.0f, 20.0f);
    t.cutoffHz = d.rng.range(2500.0f, 4500.0f);
    return renderTone(t, d.rng.next());
}

Samples gameover(Dial& d) {
    Tone t;
    t.voice = d.voice({Voice::Square, Voice::Triangle, Voice::Saw});
    t.duty = d.duty();
    t.startHz = d.pitch(330.0f, 10);
    t.gateSec = d.rng.range(0.7f, 1.2f);
    // The two branches make different numbers of draws, so the envelope and cutoff below start
    // from different points in the generator's sequence.
    if (d.index % 2 == 0) {
        // A slow slide down.
        t.endHz = t.startHz * d.rng.range(0.3f, 0.55f);
        t.vibratoHz = d.rng.range(4.0f, 7.0f);
        t.vibratoCents = d.rng.range(20.0f, 45.0f);
    } else {
        // Falling steps.
        static const std::vector<std::vector<float>> kSteps = {
            {0, -1, -2, -3}, {0, -3, -5, -7, -12}, {0, -2, -4, -5, -7}};
        // Only odd indices get here, so halving turns 1, 3, 5 into rows 0, 1, 2.
        t.arpSemitones = kSteps[static_cast<std::size_t>((d.index / 2) % 3)];
        // Sharing the gate among the steps lets them all fit: 1 second over 4 steps gives 0.25
        // each, or 0.2 at the factor's low end.
        t.arpStepSec = t.gateSec / static_cast<float>(t.arpSemitones.size()) * d.rng.range(0.8f, 1.0f);
        t.arpHold = true;
        t.vibratoHz = 5.0f;
        t.vibratoCents = d.rng.range(5.0f, 20.0f);
        t.vibratoDelaySec = 0.1f;
    }
    t.env = {0.01f, d.rng.range(0.1f, 0.3f), d.rng.range(0.5f, 0.8f), d.rng.range(0.2f, 0.4f)};
    t.cutoffHz = d.rng.range(1600.0f, 3000.0f);
    t.cutoffEndHz = t.cutoffHz * 0.5f;
    return renderTone(t, d.rng.next());
}

Samples laser(Dial& d) {
    Tone t;
    t.voice = d.voice({Voice::Square, Voice::Saw, Voice::Square});
    t.duty = d.duty();
    t.dutyEnd = d.rng.range(0.1f, 0.5f);
    t.startHz = d.pitch(900.0f, 16);
    t.endHz = t.startHz * d.rng.range(0.08f, 0.25f);
    t.gateSec = d.rng.range(0.05f, 0.18f);
    // The sweep outlasts the gate by 0.02 to 0.08 seconds, so the pitch is still falling when the
    // gate ends.
    t.sweepSec = t.gateSec + d.rng.range(0.02f, 0.08f);
    t.env = {0.002f, d.rng.range(0.03f, 0.1f), d.rng.range(0.3f, 0.7f), d.rng.range(0.04f, 0.12f)};
    // Every fourth index (3, 7, 11) gets a fast wobble; the others have rate 0 and skip the draw.
    t.vibratoHz = d.index % 4 == 3 ? d.rng.range(20.0f, 35.0f) : 0.0f;
    t.vibratoCents = 60.0f;
    t.cutoffHz = d.rng.range(3500.0f, 5500.0f);
    t.cutoffEndHz = 1500.0f;
    return renderTone(t, d.rng.next());
}

Samples coin(Dial& d) {
    static const std::vector<std::vector<float>> kJumps = {{0, 5}, {0, 7}, {0, 12}, {0, 4, 7}, {0, 5, 12}};
    Tone t;
    t.voice = d.voice({Voice::Square, Voice::Square, Voice::Triangle});
    t.duty = d.duty();
    t.startHz = d.pitch(700.0f, 12);
    // Dividing by 3 lets the three voice slots pass before the jump changes.
    t.arpSemitones = kJumps[static_cast<std::size_t>((d.index / 3) % 5)];
    t.arpStepSec = d.rng.range(0.05f, 0.09f);
    t.arpHold = true;
    // Follows the total step time: two steps of 0.07 seconds make 0.14, so the gate runs from
    // 0.084 to 0.168 and may close before the steps are done.
    t.gateSec = t.arpStepSec * static_cast<float>(t.arpSemitones.size()) * d.rng.range(0.6f, 1.2f);
    t.env = {0.002f, d.rng.range(0.05f, 0.12f), d.rng.range(0.4f, 0.7f), d.rng.range(0.15f, 0.35f)};
    t.cutoffHz = d.rng.range(3000.0f, 5000.0f);
    return renderTone(t, d.rng.next());
}

Samples explosion(Dial& d) {
    Tone t;
    t.voice = Voice::Noise;
    // The index shifts the pitch by -0.6 to 0.6 octaves in steps of 0.3, a factor of about 0.66 to
    // 1.52 on the random base.
    t.startHz = d.rng.range(2500.0f, 9000.0f) * std::exp2(static_cast<float>(d.index % 5) * 0.3f - 0.6f);
    t.endHz = t.startHz * d.rng.range(0.03f, 0.15f);
    t.gateSec = d.rng.range(0.05f, 0.25f);
    t.sweepSec = d.rng.range(0.4f, 1.0f);
    t.env = {0.002f, d.rng.range(0.1f, 0.3f), d.rng.range(0.4f, 0.7f), d.rng.range(0.4f, 0.9f)};
    t.cutoffHz = d.rng.range(3000.0f, 6000.0f);
    t.cutoffEndHz = d.rng.range(250.0f, 600.0f);
    Samples out = renderTone(t, d.rng.next());
    // Two indices in three get the thump. Its draws come after the noise is rendered, so they
    // can't alter the noise.
    if (d.index % 3 != 2) {
        // A low thump under the noise for the bigger blasts.
        Tone thump;
        thump.voice = Voice::Triangle;
        thump.startHz = d.rng.range(90.0f, 140.0f);
        thump.endHz = thump.startHz * 0.35f;
        thump.sweepSec = 0.25f;
        thump.gateSec = 0.08f;
        thump.env = {0.002f, 0.1f, 0.5f, 0.25f};
        thump.gain = d.rng.range(0.5f, 0.9f);
        thump.cutoffHz = 800.0f;
        mixInto(out, renderTone(thump, d.rng.next()), 0, false);
    }
    return out;
}

}  // namespace

// The catalogue builds file names such as "demo/jump_00.wav" from these words, so changing one
// renames the files written.
std::string_view demoKindName(DemoKind kind) {
    switch (kind) {
    case DemoKind::Jump: return "jump";
    case DemoKind::Powerup: return "powerup";
    case DemoKind::Gameover: return "gameover";
    case DemoKind::Laser: return "laser";
    case DemoKind::Coin: return "coin";
    case DemoKind::Explosion: return "explosion";
    }
    return "unknown";
}

Samples renderDemoVariant(DemoKind kind, int index) {
    // The seed depends on kind and index alone, so a variant doesn't depend on which others were
    // rendered before it.
    Dial d{index, Prng(mixSeed(static_cast<std::uint64_t>(kind) + 1, static_cast<std::uint64_t>(index)))};
    switch (kind) {
    case DemoKind::Jump: return jump(d);
    case DemoKind::Powerup: return powerup(d);
    case DemoKind::Gameover: return gameover(d);
    case DemoKind::Laser: return laser(d);
    case DemoKind::Coin: return coin(d);
    case DemoKind::Explosion: return explosion(d);
    }
    // Reached only by a value outside the listed kinds, which gives empty samples.
    return {};
}

}  // namespace cr::sfx
