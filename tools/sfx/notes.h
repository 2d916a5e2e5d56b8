#pragma once
// Note tables written as short text, so a tune reads like a tune: "C5:4 E5:2 G5:2 -:8 C4+E4+G4:4".
// A token is a note name with octave (C4 is middle C, sharps with '#', flats with 'b'), several
// joined by '+' for a chord, or '-' for a rest; ":N" gives its length in sequencer steps.
#include <string_view>
#include <vector>

namespace cr::sfx {

struct Note {
    std::vector<int> midi;  ///< MIDI note numbers sounding together; empty for a rest
    int steps = 1;          ///< length in sequencer steps
};

/// MIDI number of one note name such as "C4" (60), "F#3" (54), "Bb5" (82).
/// Throws std::invalid_argument on anything else.
int parseNoteName(std::string_view name);

/// Parses a whitespace-separated note table; a token without ":N" lasts `defaultSteps` steps.
/// Throws std::invalid_argument naming the bad token.
std::vector<Note> parseNotes(std::string_view text, int defaultSteps = 1);

/// Total length of a note table in steps.
int totalSteps(const std::vector<Note>& notes);

}  // namespace cr::sfx
