/*
 * Turns a song into samples by walking its melodic parts and then its drum patterns, rendering one
 * tone per pitch or hit and adding it to a single output buffer. Loops and phrases share this
 * path: a loop has a fixed buffer that tails wrap around in, while a phrase starts at its written
 * length and grows under its last notes. All start positions derive from one whole-sample step
 * length, which keeps parts and drums aligned.
 */
#include "tools/sfx/sequencer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/sfx/prng.h"

namespace cr::sfx {

namespace {

// A step is a whole number of samples (the tempo moves by far less than a listener could hear), so
// every repeat of the loop lands on exactly the same samples as the first.
std::size_t stepSamples(const Song& song) {
    // At 120 bpm and 4 steps per beat this is 22050 * 60 / 480 = 2756.25, rounded to 2756.
    return static_cast<std::size_t>(std::lround(kSampleRate * 60.0 / (static_cast<double>(song.bpm) * song.stepsPerBeat)));
}

std::size_t stepStart(const Song& song, int step) { return static_cast<std::size_t>(step) * stepSamples(song); }

float stepSeconds(const Song& song) { return static_cast<float>(stepSamples(song)) / kSampleRate; }

void playPart(const Song& song, const Part& part, std::uint64_t seed, bool loops, Samples& out) {
    const auto notes = parseNotes(part.notes);
    const int length = totalSteps(notes);
    const int total = loops ? songSteps(song) : length;
    // The length is tested first, so an empty table throws instead of dividing by zero. A phrase
    // has total equal to length and passes the second test.
    if (length <= 0 || total % length != 0)
        throw std::invalid_argument("part of " + std::to_string(length) + " steps does not divide a song of " +
                                    std::to_string(total));
    int index = 0;
    for (int from = 0; from < total; from += length) {
        int step = from;
        for (const auto& note : notes) {
            for (int midi : note.midi) {
                Tone t = part.instrument.tone;
                // The instrument's sweep is kept as a ratio, so it spans the same interval at each
                // pitch: 440 to 220 Hz gives 0.5, and a note at 880 Hz ends at 440.
                float ratio = t.endHz > 0.0f ? t.endHz / t.startHz : 0.0f;
                t.startHz = midiToHz(static_cast<float>(midi + part.instrument.transpose));
                if (ratio > 0.0f) t.endHz = t.startHz * ratio;
                t.gateSec = stepSeconds(song) * static_cast<float>(note.steps) * part.instrument.legato;
                // The index runs on through chords and repeats, so noise is seeded anew for each
                // tone.
                mixInto(out, renderTone(t, mixSeed(seed, static_cast<std::uint64_t>(index++))), stepStart(song, step),
                        loops);
            }
            // Advancing only after the inner loop makes the pitches of a chord start together; an
            // entry without pitches still takes up its time.
            step += note.steps;
        }
    }
}

void playDrums(const Song& song, const DrumPart& drum, std::uint64_t seed, bool loops, Samples& out) {
    const int total = loops ? songSteps(song) : static_cast<int>(drum.pattern.size());
    const auto length = static_cast<int>(drum.pattern.size());
    if (length <= 0 || total % length != 0)
        throw std::invalid_argument("drum pattern of " + std::to_string(length) + " steps does not divide a song of " +
                                    std::to_string(total));
    for (int step = 0; step < total; ++step) {
        char c = drum.pattern[static_cast<std::size_t>(step % length)];
        if (c != 'x' && c != 'o') continue;
        Tone t = drum.instrument.tone;
        if (c == 'o') t.gain *= 0.55f;
        mixInto(out, renderTone(t, mixSeed(seed, static_cast<std::uint64_t>(step))), stepStart(song, step), loops);
    }
}

}  // namespace

int songSteps(const Song& song) { return song.bars * song.beatsPerBar * song.stepsPerBeat; }

std::size_t songSamples(const Song& song) { return stepStart(song, songSteps(song)); }

namespace {

// A phrase lasts at least as long as it is written, trailing rests included.
std::size_t writtenSamples(const Song& song) {
    int steps = 0;
    for (const auto& part : song.parts) steps = std::max(steps, totalSteps(parseNotes(part.notes)));
    for (const auto& drum : song.drums) steps = std::max(steps, static_cast<int>(drum.pattern.size()));
    return stepStart(song, steps);
}

Samples render(const Song& song, bool loops) {
    Samples out(loops ? songSamples(song) : writtenSamples(song), 0.0f);
    // The counter runs on from parts to drums, so adding a part shifts the seeds of the drums too.
    std::uint64_t seed = 1;
    for (const auto& part : song.parts) playPart(song, part, mixSeed(0x5EC0, seed++), loops, out);
    for (const auto& drum : song.drums) playDrums(song, drum, mixSeed(0xD2C0, seed++), loops, out);
    return out;
}

}  // namespace

Samples renderSong(const Song& song) { return render(song, true); }

Samples renderPhrase(const Song& song) { return render(song, false); }

}  // namespace cr::sfx
