#pragma once
// Coins picked up in a run chime higher and higher: the race controller's coin sound is given the
// next chime up the scale after each pickup, and the first one again once no coin has come for a
// while. The sound is still played where the player control plays it; this only chooses its clip.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

#include <vector>

namespace cr {
class TypeRegistry;
}  // namespace cr

namespace race {

/// The chime (0 the lowest) of a coin picked up `sinceLast` seconds of game time after the one
/// that played chime `lastStep` (-1 when there was none): one step higher, held at the top of
/// `steps`; the lowest again when more than `resetAfter` seconds have passed.
int coinChimeStep(int lastStep, double sinceLast, double resetAfter, int steps);

class CoinChime : public cr::Behaviour {
public:
    static void describe(cr::TypeRegistry& registry);

    /// The coin sound whose clip is chosen (the race controller's Coin_Taken).
    cr::Ref<cr::AudioSource> source;
    /// The chimes, lowest first.
    std::vector<cr::AssetRef<cr::AudioClip>> clips;
    /// Seconds of game time without a coin after which a run starts again from the lowest chime.
    float resetAfter = 1.5f;

    void onStart() override;
    void onFrame() override;

private:
    int seenPlays_ = 0;
    int lastStep_ = -1;   // the chime of the last coin, -1 before any
    int prepared_ = -1;   // the chime the source holds for the next coin
    double lastAt_ = 0;   // game time of the last coin
};

}  // namespace race
