#pragma once
// The effects demo: many variants of six classic kinds of chip effect. A variant is a pure function
// of its kind and index, so the demo sounds the same on every build.
#include <array>
#include <string_view>

#include "tools/sfx/dynamics.h"

namespace cr::sfx {

enum class DemoKind { Jump, Powerup, Gameover, Laser, Coin, Explosion };

inline constexpr std::array<DemoKind, 6> kDemoKinds = {DemoKind::Jump,  DemoKind::Powerup, DemoKind::Gameover,
                                                      DemoKind::Laser, DemoKind::Coin,    DemoKind::Explosion};
/// Variants of each kind.
inline constexpr int kDemoVariants = 30;

/// Lower-case name used in file names: "jump", "powerup", ...
std::string_view demoKindName(DemoKind kind);

/// Variant `index` (0 .. kDemoVariants-1) of `kind`, unmastered. Pitch, sweep, envelope, voice and
/// duty all move with the index.
Samples renderDemoVariant(DemoKind kind, int index);

}  // namespace cr::sfx
