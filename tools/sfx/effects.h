#pragma once
// The game's own sound effects, unmastered (the catalogue sets their level).
#include "tools/sfx/dynamics.h"

namespace cr::sfx {

/// Soft, very short tick for every button.
Samples clickEffect();
/// Two-note chime that steps up, with a slight upward glide.
Samples coinEffect();
/// Coin chimes that climb: `step` 0 is coinEffect(), each step up the scale a run of pickups climbs
/// (kCoinSteps of them, race/coin_chime.h picks them).
Samples coinStepEffect(int step);
inline constexpr int kCoinSteps = 8;
/// Quick rising pulse.
Samples jumpEffect();
/// Rising buzz with a whoosh of air.
Samples boostEffect();
/// Countdown beep.
Samples beepEffect();
/// The start signal: an octave above the beep and held longer.
Samples goEffect();
/// Short fanfare for winning.
Samples winEffect();
/// Gentle falling phrase for losing.
Samples loseEffect();

}  // namespace cr::sfx
