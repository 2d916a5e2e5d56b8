#pragma once
// Plays note tables on instruments into a seamless loop. Every note is rendered on its own and
// mixed in circularly, so the tails still ringing at the end of the loop land at its start and the
// loop has no seam to hear.
#include <string>
#include <vector>

#include "tools/sfx/notes.h"
#include "tools/sfx/tone.h"

namespace cr::sfx {

struct Instrument {
    Tone tone;              ///< the sound; its pitch and gate are set per note
    float legato = 0.85f;   ///< fraction of each note's length it is held, 0..1
    int transpose = 0;      ///< semitones added to every note
};

/// A melodic part. Its note table repeats to fill the song, so it must divide the song's length.
struct Part {
    Instrument instrument;
    std::string notes;      ///< note table (see notes.h); a token without ":N" lasts one step
};

/// A percussion part: one character per step, 'x' a hit, 'o' a soft hit, anything else silence.
/// The pattern repeats to fill the song.
struct DrumPart {
    Instrument instrument;  ///< its tone plays as written, at its own pitch
    std::string pattern;
};

struct Song {
    float bpm = 120.0f;     ///< beats per minute
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<Part> parts;
    std::vector<DrumPart> drums;
};

/// Steps in the whole loop.
int songSteps(const Song& song);
/// Loop length in samples (at kSampleRate): the steps times the samples per step, which is the
/// tempo's step length rounded to whole samples.
std::size_t songSamples(const Song& song);

/// Renders exactly one loop of the song, unmastered. Throws std::invalid_argument when a part does
/// not divide the song's length or holds a bad note table.
Samples renderSong(const Song& song);

/// Plays each part once, from the start, and lets the last notes ring out (for jingles). `bars` is
/// ignored; the result lasts as long as the longest part as written (rests included), or longer
/// while its last notes are still ringing.
Samples renderPhrase(const Song& song);

}  // namespace cr::sfx
