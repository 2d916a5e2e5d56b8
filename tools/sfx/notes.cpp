/*
 * Turns note text into MIDI numbers and lengths. parseNotes() cuts the text at whitespace, splits
 * each token at its first colon, sends the right side to parseCount() and the names between plus
 * signs to parseNoteName(). Bad input ends in bad(), which throws with the offending text, so no
 * partial table is returned.
 */
#include "tools/sfx/notes.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace cr::sfx {

namespace {

[[noreturn]] void bad(std::string_view what, std::string_view token) {
    throw std::invalid_argument(std::string(what) + " '" + std::string(token) + "'");
}

int parseCount(std::string_view digits, std::string_view token) {
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops at the first character it cannot use, so the end check turns away "4x".
    // Empty, overflowing, zero and negative lengths fail too.
    if (ec != std::errc() || end != digits.data() + digits.size() || n <= 0) bad("bad note length in", token);
    return n;
}

}  // namespace

int parseNoteName(std::string_view name) {
    // Semitones above C, indexed from A, because octaves start at C and the letters do not.
    static constexpr int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) bad("bad note name", name);
    char letter = name[0];
    if (letter < 'A' || letter > 'G') bad("bad note name", name);
    int semis = kOffsets[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') { ++semis; ++i; }
    else if (name[i] == 'b') { --semis; ++i; }
    std::string_view octave = name.substr(i);
    // Exactly one digit must remain, so "C#" without an octave and "C10" both fail.
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8') bad("bad note name", name);
    // "F#3" gives 12 * (3 + 1) + 6 = 54. Accidentals may cross the octave: "Cb4" is 59, the same
    // as "B3".
    return 12 * (octave[0] - '0' + 1) + semis;
}

std::vector<Note> parseNotes(std::string_view text, int defaultSteps) {
    std::vector<Note> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\t')) ++pos;
        if (pos >= text.size()) break;
        std::size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\t') ++end;
        std::string_view token = text.substr(pos, end - pos);
        pos = end;

        Note note;
        note.steps = defaultSteps;
        std::string_view pitches = token;
        if (auto colon = token.find(':'); colon != std::string_view::npos) {
            pitches = token.substr(0, colon);
            note.steps = parseCount(token.substr(colon + 1), token);
        }
        if (pitches != "-") {
            std::size_t from = 0;
            while (true) {
                std::size_t plus = pitches.find('+', from);
                std::string_view one = pitches.substr(from, plus == std::string_view::npos ? plus : plus - from);
                // Catches "C4+", "C4++E4" and a token such as ":4" that has a length but no pitch.
                if (one.empty()) bad("bad chord", token);
                note.midi.push_back(parseNoteName(one));
                if (plus == std::string_view::npos) break;
                from = plus + 1;
            }
        }
        out.push_back(std::move(note));
    }
    return out;
}

int totalSteps(const std::vector<Note>& notes) {
    int n = 0;
    // Rests count like notes; an empty table gives 0.
    for (const auto& note : notes) n += note.steps;
    return n;
}

}  // namespace cr::sfx
