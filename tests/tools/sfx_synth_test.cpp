/*
 * These tests exercise the synthesiser from its smallest parts up to whole songs, on inputs built
 * in code, with no sound file read. Note names and note tables come first, then the envelope, wave
 * shapes, limiter and random source, then a single rendered tone, and last the sequencer that
 * combines them. The tests share no state, so they can run in any order. The expected numbers are
 * worked out by hand from the inputs, except in the last test, which holds two renders of the same
 * tune against one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <stdexcept>

#include "tools/sfx/dynamics.h"
#include "tools/sfx/envelope.h"
#include "tools/sfx/music.h"
#include "tools/sfx/notes.h"
#include "tools/sfx/prng.h"
#include "tools/sfx/sequencer.h"
#include "tools/sfx/tone.h"
#include "tools/sfx/voice.h"

namespace cr::sfx {
namespace {

TEST(SfxNotes, NamesMapToMidiNumbers) {
    struct Case { const char* name; int midi; };
    // The number is 12 * (octave + 1) plus the semitone, so Bb5 is 12 * 6 + 10 = 82. An accidental
    // may cross the octave: Cb4 is 60 - 1 = 59, the same key as B3.
    const Case cases[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"B3", 59},
                          {"Bb5", 82}, {"F#3", 54}, {"C0", 12}, {"G8", 115}, {"Cb4", 59}};
    for (const auto& c : cases) EXPECT_EQ(parseNoteName(c.name), c.midi) << c.name;
    // Letters must be upper case and the octave a single digit. C9 is refused although 120 would
    // still be a legal MIDI number.
    for (const char* bad : {"", "H4", "C", "C#", "c4", "C44", "C9", "E-1"})
        EXPECT_THROW(parseNoteName(bad), std::invalid_argument) << bad;
    EXPECT_FLOAT_EQ(midiToHz(69.0f), 440.0f);
    EXPECT_NEAR(midiToHz(60.0f), 261.626f, 0.01f);
}

TEST(SfxNotes, TablesParseChordsRestsAndLengths) {
    // The second argument is the length given to entries without a colon, so E4+G4 lasts 2 steps.
    // A rest has no notes but still takes up its steps: 4 + 2 + 2 + 3 = 11.
    const auto notes = parseNotes("C4:4  -:2\nE4+G4 A4:3", 2);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].midi, std::vector<int>{60});
    EXPECT_EQ(notes[0].steps, 4);
    EXPECT_TRUE(notes[1].midi.empty());
    EXPECT_EQ(notes[1].steps, 2);
    EXPECT_EQ(notes[2].midi, (std::vector<int>{64, 67}));
    EXPECT_EQ(notes[2].steps, 2);
    EXPECT_EQ(notes[3].steps, 3);
    EXPECT_EQ(totalSteps(notes), 11);
    for (const char* bad : {"C4:0", "C4:x", "C4:", "C4++E4", "+C4", "X4:2"})
        EXPECT_THROW(parseNotes(bad), std::invalid_argument) << bad;
}

TEST(SfxEnvelope, FollowsAttackDecaySustainRelease) {
    // In order: attack, decay, sustain level, release. The release follows the square of the time
    // left: at t = 1.2, half of the 0.4 s remains, so the level is 0.5 * 0.5 * 0.5 = 0.125 and not
    // the 0.25 of a straight line.
    const Adsr env{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case { float gate, t, level; };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f},  {1.0f, 0.05f, 0.5f}, {1.0f, 0.1f, 1.0f},   {1.0f, 0.2f, 0.75f},
        {1.0f, 0.5f, 0.5f},  {1.0f, 1.2f, 0.125f}, {1.0f, 1.4f, 0.0f},  {1.0f, 2.0f, 0.0f},
        // Released during the attack: the fall starts from where the level had got to.
        {0.05f, 0.05f, 0.5f}, {0.05f, 0.25f, 0.125f},
    };
    for (const auto& c : cases) EXPECT_NEAR(adsrLevel(env, c.gate, c.t), c.level, 1e-5f) << c.gate << " " << c.t;
    EXPECT_FLOAT_EQ(adsrLength(env, 1.0f), 1.4f);
}

TEST(SfxVoice, WaveShapes) {
    // Away from the edges the pulse is its two levels, shifted so its mean is zero.
    EXPECT_FLOAT_EQ(pulseWave(0.1, 0.01, 0.25f), 1.5f);
    // With a duty of 0.25 the levels are 1.5 and -0.5, and 0.25 * 1.5 - 0.75 * 0.5 = 0, so a
    // narrow pulse adds no DC offset.
    EXPECT_FLOAT_EQ(pulseWave(0.6, 0.01, 0.25f), -0.5f);
    EXPECT_FLOAT_EQ(pulseWave(0.3, 0.01, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(sawWave(0.5, 0.01), 0.0f);
    EXPECT_FLOAT_EQ(sawWave(0.75, 0.01), 0.5f);
    EXPECT_FLOAT_EQ(triangleWave(0.0), 0.0f);
    EXPECT_FLOAT_EQ(triangleWave(0.25), 1.0f);
    EXPECT_FLOAT_EQ(triangleWave(0.75), -1.0f);
    // The band-limiting meets the jump halfway instead of stepping over it.
    EXPECT_NEAR(pulseWave(0.0, 0.01, 0.5f), 0.0f, 1e-6f);
    EXPECT_NEAR(sawWave(0.0, 0.01), 0.0f, 1e-6f);
    double mean = 0.0;
    // The 1000 phases cover exactly one cycle, so the plain average is the wave's mean, smoothed
    // edges included.
    for (int i = 0; i < 1000; ++i) mean += pulseWave(i / 1000.0, 0.001, 0.125f);
    EXPECT_NEAR(mean / 1000.0, 0.0, 1e-3);
}

TEST(SfxDynamics, SoftLimitNeverReachesFullScale) {
    // Up to the knee at 0.6 a sample must pass through unchanged; the curve bends only above it.
    EXPECT_FLOAT_EQ(softLimit(0.3f, 0.6f), 0.3f);
    EXPECT_FLOAT_EQ(softLimit(-0.6f, 0.6f), -0.6f);
    // Equality is allowed here because a float this close to 1 may round to it.
    EXPECT_LE(softLimit(50.0f, 0.6f), 1.0f);
    EXPECT_LT(softLimit(1.0f, 0.6f), 0.97f);
    EXPECT_GT(softLimit(2.0f, 0.6f), softLimit(1.0f, 0.6f));
    EXPECT_FLOAT_EQ(softLimit(-2.0f, 0.6f), -softLimit(2.0f, 0.6f));
    // The whole buffer is scaled by one gain to bring its peak to 0.7, so the quiet first sample
    // goes down along with the loud ones.
    const Samples m = master({0.1f, -3.0f, 2.0f, 0.5f}, 0.7f, 1.0f);
    EXPECT_NEAR(peakOf(m), 0.7f, 1e-6f);
    EXPECT_LT(m[0], 0.1f);
    // Silence has no peak to scale from. It must come back as exact zeros, not as the NaN a
    // division by that peak would give.
    EXPECT_EQ(master(Samples(4, 0.0f), 0.7f, 1.0f), Samples(4, 0.0f));
}

TEST(SfxPrng, SameSeedSameSequenceOthersDiffer) {
    Prng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        // Draw once and keep the value: another call to a.unit() inside the loop would put it out
        // of step with b.
        float x = a.unit();
        EXPECT_EQ(x, b.unit());
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
        // One differing draw is enough, as two seeds may well agree now and then.
        differs |= x != c.unit();
    }
    EXPECT_TRUE(differs);
    EXPECT_NE(mixSeed(1, 2), mixSeed(2, 1));
}

TEST(SfxTone, RendersItsPitchAndLength) {
    Tone t;
    t.voice = Voice::Triangle;
    t.startHz = 500.0f;
    t.gateSec = 0.5f;
    // Full sustain keeps the level steady while the zero crossings are counted. The length is the
    // 0.5 s gate plus the 0.1 s release.
    t.env = {0.001f, 0.001f, 1.0f, 0.1f};
    const Samples s = renderTone(t, 1);
    EXPECT_NEAR(static_cast<double>(s.size()), 0.6 * kSampleRate, 1.0);
    int crossings = 0;
    // Counting starts 0.1 s in, well past the attack. Over 4410 samples there are 100 cycles with
    // two sign changes apiece, hence 200; the margin of 2 covers where the window cuts the wave.
    for (std::size_t i = 2205; i < 2205 + 4410; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    EXPECT_NEAR(crossings, 200, 2);  // 0.2 s of 500 Hz
    EXPECT_NEAR(s.back(), 0.0f, 1e-4f);
}

TEST(SfxSequencer, LoopTailsWrapToTheStart) {
    Song song;
    // Four steps make a beat, so a step is 60 / 126 / 4 s, which at 22050 samples a second is 2625
    // with no remainder.
    song.bpm = 126.0f;  // a step is exactly 2625 samples
    song.bars = 1;
    Instrument inst;
    inst.tone.voice = Voice::Triangle;
    inst.tone.env = {0.001f, 0.01f, 1.0f, 0.3f};
    inst.legato = 1.0f;
    // Fifteen steps of rest put the note in the last step of the bar, so anything heard at the
    // start of the loop can only be its wrapped release.
    song.parts.push_back({inst, "-:15 A4:1"});
    const Samples loop = renderSong(song);
    ASSERT_EQ(loop.size(), songSamples(song));
    EXPECT_EQ(loop.size(), 16u * 2625u);
    // The last note's release rings on into the first 0.3 s of the loop, and nothing after.
    EXPECT_GT(peakOf(Samples(loop.begin(), loop.begin() + kSampleRate / 10)), 0.1f);
    EXPECT_EQ(peakOf(Samples(loop.begin() + kSampleRate / 2, loop.begin() + kSampleRate)), 0.0f);

    // A part has to fit the song a whole number of times, or its repeats would be cut off at the
    // seam.
    song.parts[0].notes = "A4:3";  // 3 does not divide 16
    EXPECT_THROW(renderSong(song), std::invalid_argument);
}

// The loop played over and over must be what playing the tune straight on would give: compare one
// loop with the second pass of a continuous two-pass render (noise left out, as its draws differ).
TEST(SfxSequencer, EachMusicLoopEqualsTheTunePlayedStraightOn) {
    for (Song (*make)() : {menuSong, selectSong, loadingSong, raceSong}) {
        Song song = make();
        // Noise goes before the copy is made, so both renders lack the same parts.
        std::erase_if(song.parts, [](const Part& p) { return p.instrument.tone.voice == Voice::Noise; });
        std::erase_if(song.drums, [](const DrumPart& d) { return d.instrument.tone.voice == Voice::Noise; });
        Song twice = song;
        const int steps = songSteps(song);
        for (auto& p : twice.parts) {
            // A part's table may be shorter than the song and repeat within it. A 16-step table in
            // a 64-step song, for example, is written out 2 * 64 / 16 = 8 times. The space added
            // after each copy keeps its last note from running into the next copy's first.
            const int repeats = 2 * steps / totalSteps(parseNotes(p.notes));
            std::string all;
            for (int r = 0; r < repeats; ++r) all += p.notes + " ";
            p.notes = all;
        }
        for (auto& d : twice.drums) {
            // A drum pattern has one character per step, so its size is its length and the copies
            // are joined without a space, which would shift the beat.
            const std::size_t repeats = 2 * static_cast<std::size_t>(steps) / d.pattern.size();
            std::string all;
            for (std::size_t r = 0; r < repeats; ++r) all += d.pattern;
            d.pattern = all;
        }
        const Samples loop = renderSong(song);
        // The phrase is not wrapped, so its last tails may run past two loops. The second pass is
        // the one to compare, because it already carries the tails of the first, as the wrapped
        // loop does.
        const Samples straight = renderPhrase(twice);
        ASSERT_GE(straight.size(), 2 * loop.size());
        float worst = 0.0f;
        for (std::size_t i = 0; i < loop.size(); ++i) worst = std::max(worst, std::fabs(loop[i] - straight[loop.size() + i]));
        EXPECT_LT(worst, 1e-5f) << song.bpm;
        // Two silent renders would also agree, so the loop must be audible.
        EXPECT_GT(peakOf(loop), 0.1f);
    }
}

}  // namespace
}  // namespace cr::sfx
