#pragma once
// Attack-decay-sustain-release envelope as a pure function of time.

namespace cr::sfx {

struct Adsr {
    float attackSec = 0.005f;   ///< seconds from silence to full level
    float decaySec = 0.08f;     ///< seconds from full level down to the sustain level
    float sustain = 0.6f;       ///< level held while the note is held, 0..1
    float releaseSec = 0.08f;   ///< seconds from the level at release down to silence
};

/// Level (0..1) at `tSec` seconds after the note starts, for a note held `gateSec` seconds.
/// The release starts from whatever level the note had reached, so short notes do not click.
float adsrLevel(const Adsr& env, float gateSec, float tSec);

/// Seconds until a note held `gateSec` seconds has fallen silent.
float adsrLength(const Adsr& env, float gateSec);

}  // namespace cr::sfx
