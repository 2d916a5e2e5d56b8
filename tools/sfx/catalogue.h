#pragma once
// Every sound the game ships, with its file name and its level. The tool writes exactly this list;
// tests read it too, so what is checked is what is shipped.
#include <functional>
#include <string>
#include <vector>

#include "tools/sfx/dynamics.h"

namespace cr::sfx {

enum class SoundKind { Effect, Music, Demo };

/// Peak of every effect, full scale fraction (about -3.1 dBFS).
inline constexpr float kEffectPeak = 0.70f;
/// Peak of every music loop, full scale fraction (about -9.9 dBFS), so music sits under the effects.
inline constexpr float kMusicPeak = 0.32f;

struct SoundEntry {
    std::string path;                  ///< relative to the sounds folder, '/' separated
    SoundKind kind;
    std::function<Samples()> render;   ///< unmastered
    /// Its peak as a share of its kind's (the countdown's beeps sit under its "go").
    float level = 1.0f;
};

/// All sounds in a fixed order: effects, music, then the demo variants.
const std::vector<SoundEntry>& soundCatalogue();

/// The finished samples of one entry: rendered and mastered to its kind's level.
Samples renderFinished(const SoundEntry& entry);

}  // namespace cr::sfx
