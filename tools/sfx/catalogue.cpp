#include "tools/sfx/catalogue.h"

#include <cstdio>

#include "tools/sfx/demo_variants.h"
#include "tools/sfx/effects.h"
#include "tools/sfx/music.h"
#include "tools/sfx/sequencer.h"

namespace cr::sfx {

namespace {

std::vector<SoundEntry> build() {
    std::vector<SoundEntry> list = {
        {"click.wav", SoundKind::Effect, clickEffect},
        {"coin.wav", SoundKind::Effect, coinEffect},
        {"jump.wav", SoundKind::Effect, jumpEffect},
        {"boost.wav", SoundKind::Effect, boostEffect},
        {"beep.wav", SoundKind::Effect, beepEffect, 0.6f},
        {"go.wav", SoundKind::Effect, goEffect},
        {"win.wav", SoundKind::Effect, winEffect},
        {"lose.wav", SoundKind::Effect, loseEffect},
        {"music_menu.wav", SoundKind::Music, [] { return renderSong(menuSong()); }},
        {"music_select.wav", SoundKind::Music, [] { return renderSong(selectSong()); }},
        {"music_loading.wav", SoundKind::Music, [] { return renderSong(loadingSong()); }},
        {"music_race.wav", SoundKind::Music, [] { return renderSong(raceSong()); }},
    };
    // The coin chime one step higher for each coin of a run (coin.wav is the first step).
    for (int step = 1; step < kCoinSteps; ++step) {
        char name[32];
        std::snprintf(name, sizeof name, "coin_%d.wav", step);
        list.push_back({name, SoundKind::Effect, [step] { return coinStepEffect(step); }});
    }
    for (DemoKind kind : kDemoKinds) {
        for (int i = 0; i < kDemoVariants; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "demo/%s_%02d.wav", std::string(demoKindName(kind)).c_str(), i);
            list.push_back({name, SoundKind::Demo, [kind, i] { return renderDemoVariant(kind, i); }});
        }
    }
    return list;
}

}  // namespace

const std::vector<SoundEntry>& soundCatalogue() {
    static const std::vector<SoundEntry> list = build();
    return list;
}

Samples renderFinished(const SoundEntry& entry) {
    // Music is driven a little harder into the knee: it evens out the odd stacked drum hit, which
    // would otherwise set the level of the whole loop.
    if (entry.kind == SoundKind::Music) return master(entry.render(), kMusicPeak * entry.level, 1.3f);
    return master(entry.render(), kEffectPeak * entry.level, 1.0f);
}

}  // namespace cr::sfx
