/*
 * Writes out four looping tunes as data: each function fills a Song with a tempo, a bar count,
 * pitched parts and drum patterns, and returns it without making any sound. A step is a sixteenth
 * and lasts 60 / bpm / 4 seconds. Each pitched part has to add up to bars * 16 steps, or it no
 * longer lines up with the others. Drum patterns cover one bar, one character per step.
 * Accompaniment is either typed out or joined from chord strings in the notation parseNotes()
 * reads.
 */
#include "tools/sfx/music.h"

#include <string>

#include "tools/sfx/instruments.h"

namespace cr::sfx {

// Notes are in sixteenths: a bar is 16 steps. Chords are written out one bar per line.

Song menuSong() {
    Song s;
    // One step is 60 / 100 / 4 = 0.15 s, so the 128 steps of eight bars take 19.2 s.
    s.bpm = 100.0f;
    s.bars = 8;
    // F | Am | Bb | C | F | Dm | Gm | C
    s.parts.push_back({leadInstrument(0.5f, 2200.0f, 0.42f),
                       "A4:4 C5:4 F5:6 E5:2 "
                       "E5:4 C5:4 A4:8 "
                       "D5:4 F5:4 D5:4 Bb4:4 "
                       "C5:6 D5:2 E5:4 G5:4 "
                       "F5:4 E5:2 D5:2 C5:4 A4:4 "
                       "D5:4 F5:4 A5:6 G5:2 "
                       "G5:4 F5:2 E5:2 D5:4 Bb4:4 "
                       // The last beat walks back up into the first bar, so the loop never pauses.
                       "E5:4 D5:4 C5:4 G4:2 G4:2"});
    // Two half-bar notes per chord, the root and then its fifth: F2 and C3 for F, A2 and E3 for
    // Am. A changed chord needs changing here, in the melody and in the stabs.
    s.parts.push_back({bassInstrument(0.55f),
                       "F2:8 C3:8 A2:8 E3:8 Bb2:8 F3:8 C3:8 G2:8 "
                       "F2:8 C3:8 D3:8 A2:8 G2:8 D3:8 C3:8 G2:8"});
    // Each bar is 4 + 2 + 6 + 2 + 2 = 16 steps, which puts the chord on steps 4 and 12, the second
    // and fourth beats.
    s.parts.push_back({stabInstrument(0.11f),
                       "-:4 A3+C4+F4:2 -:6 A3+C4+F4:2 -:2 "
                       "-:4 A3+C4+E4:2 -:6 A3+C4+E4:2 -:2 "
                       "-:4 Bb3+D4+F4:2 -:6 Bb3+D4+F4:2 -:2 "
                       "-:4 G3+C4+E4:2 -:6 G3+C4+E4:2 -:2 "
                       "-:4 A3+C4+F4:2 -:6 A3+C4+F4:2 -:2 "
                       "-:4 A3+D4+F4:2 -:6 A3+D4+F4:2 -:2 "
                       "-:4 Bb3+D4+G4:2 -:6 Bb3+D4+G4:2 -:2 "
                       "-:4 G3+C4+E4:2 -:6 G3+C4+E4:2 -:2"});
    // Steps 0 and 8, right under the two bass notes of each bar.
    s.drums.push_back({kickInstrument(0.5f), "x.......x......."});
    s.drums.push_back({hatInstrument(0.08f), "..x...x...x...x."});
    return s;
}

Song selectSong() {
    Song s;
    s.bpm = 112.0f;
    s.bars = 8;
    // G | Em | C | D | G | Em | Am | D
    s.parts.push_back({leadInstrument(0.25f, 2800.0f, 0.38f),
                       "D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 "
                       "E5:2 G5:2 B5:4 A5:2 G5:2 E5:4 "
                       "C5:2 E5:2 G5:4 E5:2 G5:2 C6:4 "
                       "A5:4 F#5:4 D5:4 -:4 "
                       "B4:2 D5:2 G5:4 B5:2 A5:2 G5:4 "
                       "G5:2 F#5:2 E5:4 B4:4 E5:4 "
                       "A4:2 C5:2 E5:4 A5:2 G5:2 E5:4 "
                       "F#5:4 E5:2 D5:2 A4:4 C5:2 B4:2"});
    // Quarter notes swinging between root and fifth, four to a bar, in the same chord order as the
    // list for the stabs below.
    s.parts.push_back({bassInstrument(0.55f),
                       "G2:4 D3:4 G2:4 D3:4 E2:4 B2:4 E2:4 B2:4 C3:4 G2:4 C3:4 G2:4 D3:4 A2:4 D3:4 A2:4 "
                       "G2:4 D3:4 G2:4 D3:4 E2:4 B2:4 E2:4 B2:4 A2:4 E3:4 A2:4 E3:4 D3:4 A2:4 D3:4 A2:4"});
    // One beat each: two steps of rest, then the chord on the off-beat. The space at the end
    // matters, because these strings are joined: without it "G4:2" and "-:2" would run together
    // and parseNotes() would throw on the length.
    const char* g = "-:2 B3+D4+G4:2 ";
    const char* em = "-:2 B3+E4+G4:2 ";
    const char* c = "-:2 C4+E4+G4:2 ";
    const char* d = "-:2 A3+D4+F#4:2 ";
    const char* am = "-:2 A3+C4+E4:2 ";
    std::string stabs;
    // Eight chords of four beats of four steps give the 128 steps of the other parts. The order
    // has to match the bass and melody bar by bar.
    for (const char* chord : {g, em, c, d, g, em, am, d})
        for (int beat = 0; beat < 4; ++beat) stabs += chord;
    s.parts.push_back({stabInstrument(0.09f), stabs});
    s.drums.push_back({kickInstrument(0.5f), "x.......x......."});
    s.drums.push_back({snareInstrument(0.16f), "....x.......x..."});
    s.drums.push_back({hatInstrument(0.07f), "x.o.x.o.x.o.x.o."});
    return s;
}

Song loadingSong() {
    Song s;
    s.bpm = 116.0f;
    s.bars = 4;
    // C | Am | F | G
    s.parts.push_back({leadInstrument(0.25f, 2600.0f, 0.36f),
                       "G5:6 E5:2 -:8 "
                       "A5:6 E5:2 -:8 "
                       "F5:6 A5:2 -:8 "
                       "G5:4 F5:2 E5:2 D5:8"});
    // Here the stab plays single notes, running up and down each chord in eighths. That keeps the
    // bar moving while the melody rests for the second half of the first three bars.
    s.parts.push_back({stabInstrument(0.12f),
                       "C5:2 E5:2 G5:2 E5:2 C5:2 E5:2 G5:2 E5:2 "
                       "A4:2 C5:2 E5:2 C5:2 A4:2 C5:2 E5:2 C5:2 "
                       "F4:2 A4:2 C5:2 A4:2 F4:2 A4:2 C5:2 A4:2 "
                       "G4:2 B4:2 D5:2 B4:2 G4:2 B4:2 D5:2 B4:2"});
    s.parts.push_back({bassInstrument(0.55f),
                       "C3:6 C3:2 G2:4 C3:4 A2:6 A2:2 E2:4 A2:4 "
                       "F2:6 F2:2 C3:4 F2:4 G2:6 G2:2 D3:4 G2:4"});
    // Steps 0, 6 and 8 are where the first three bass notes of each bar begin.
    s.drums.push_back({kickInstrument(0.5f), "x.....x.x......."});
    s.drums.push_back({snareInstrument(0.14f), "....x.......x..."});
    s.drums.push_back({hatInstrument(0.07f), "..x...x...x...x."});
    return s;
}

Song raceSong() {
    Song s;
    s.bpm = 144.0f;
    // Three eight-bar sections, 40 s in all, so two minutes of racing hear the loop three times
    // and not nine: the theme, a lift to the subdominant, and the theme an octave up.
    s.bars = 24;
    // The root is a bare note name, because the loop below adds the octave digit itself. The stab
    // is a full chord with octaves but no length.
    struct Bar { const char* root; const char* stab; };
    const Bar D{"D", "F#3+A3+D4"}, A{"A", "E3+A3+C#4"}, Bm{"B", "F#3+B3+D4"}, G{"G", "G3+B3+D4"},
        Fsm{"F#", "F#3+A3+C#4"}, Em{"E", "G3+B3+E4"};
    // One entry per bar, eight to a section, so the list must stay s.bars long and in step with
    // the melody rows.
    const Bar bars[] = {D, A, Bm, G, D, A, G, A,  G, A, Fsm, Bm, G, A, Bm, A,  D, Bm, G, A, D, Bm, Em, A};
    // Each row is one bar of 16 steps. A two-step note lasts about 0.21 s at this tempo, shorter
    // than the lead's 0.25 s vibrato delay, so only the longer notes waver while held. The last A4
    // is a pickup into the F#4 that opens the loop.
    s.parts.push_back({leadInstrument(0.25f, 3000.0f, 0.36f),
                       // The theme.
                       "F#4:2 A4:2 D5:2 A4:2 F#4:2 A4:2 B4:2 A4:2 "
                       "E4:2 A4:2 C#5:2 A4:2 E4:2 A4:2 B4:2 C#5:2 "
                       "D5:4 B4:2 F#4:2 D4:4 F#4:2 B4:2 "
                       "D5:4 B4:2 G4:2 A4:2 B4:2 A4:2 G4:2 "
                       "F#4:2 A4:2 D5:2 A4:2 F#4:2 A4:2 B4:2 A4:2 "
                       "E4:2 A4:2 C#5:2 E5:2 D5:2 C#5:2 B4:2 A4:2 "
                       "B4:4 G4:2 B4:2 D5:4 B4:2 D5:2 "
                       "C#5:4 E5:4 A4:4 -:2 A4:2 "
                       // The lift.
                       "B4:4 D5:4 G5:4 F#5:2 E5:2 "
                       "E5:4 C#5:4 A4:4 B4:2 C#5:2 "
                       "F#5:6 E5:2 C#5:4 A4:4 "
                       "B4:2 D5:2 F#5:4 E5:2 D5:2 B4:4 "
                       "G5:4 F#5:2 E5:2 D5:4 B4:4 "
                       "A4:2 C#5:2 E5:4 A5:4 G5:2 E5:2 "
                       "F#5:4 D5:4 B4:4 D5:2 F#5:2 "
                       "E5:8 C#5:4 A4:4 "
                       // The theme up high, turning back to the start.
                       "A5:4 F#5:2 D5:2 A4:4 D5:2 F#5:2 "
                       "F#5:4 D5:2 B4:2 F#4:4 B4:2 D5:2 "
                       "G5:2 F#5:2 E5:2 D5:2 B4:4 D5:4 "
                       "C#5:2 E5:2 A5:4 G5:2 F#5:2 E5:4 "
                       "D5:2 F#5:2 A5:2 F#5:2 D5:2 F#5:2 A5:2 B5:2 "
                       "B5:4 A5:2 F#5:2 D5:4 B4:4 "
                       "G4:2 B4:2 E5:2 G5:2 F#5:2 E5:2 D5:2 B4:2 "
                       "C#5:4 E5:2 G5:2 A5:4 -:2 A4:2"});
    // Octave-jumping bass and off-beat stabs on each bar's chord.
    std::string bass, stabs;
    for (const Bar& bar : bars) {
        for (int beat = 0; beat < 4; ++beat) {
            // For root "F#" this adds "F#2:2 F#3:2 ", four steps, and four rounds fill the bar.
            // The sharp comes before the digit, as parseNoteName() wants. Starting from a
            // std::string is needed because two C strings cannot be added.
            bass += std::string(bar.root) + "2:2 " + bar.root + "3:2 ";
            // The rest covers the low bass note, so the chord lands with the upper octave.
            stabs += std::string("-:2 ") + bar.stab + ":2 ";
        }
    }
    s.parts.push_back({bassInstrument(0.5f), bass});
    s.parts.push_back({stabInstrument(0.07f), stabs});
    // A kick on each of the four beats, twice as many as in the menu and selection tunes.
    s.drums.push_back({kickInstrument(0.5f), "x...x...x...x..."});
    s.drums.push_back({snareInstrument(0.16f), "....x.......x..."});
    s.drums.push_back({hatInstrument(0.07f), "x.o.x.o.x.o.x.o."});
    return s;
}

}  // namespace cr::sfx
