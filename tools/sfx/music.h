#pragma once
// The four music loops as note tables. Each is a whole number of bars, so the sequencer closes it
// into a seamless loop.
#include "tools/sfx/sequencer.h"

namespace cr::sfx {

/// Menu: relaxed, F major, 100 beats per minute, 8 bars (19.2 s).
Song menuSong();
/// Animal selection: bouncy, G major, 112 beats per minute, 8 bars (about 17.1 s).
Song selectSong();
/// Loading: a short vamp in C major, 116 beats per minute, 4 bars (about 8.3 s).
Song loadingSong();
/// Race: upbeat, D major, 144 beats per minute, 24 bars in three sections (40 s).
Song raceSong();

}  // namespace cr::sfx
