// Checks on the sounds exactly as the build wrote them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/tools/sound_probe.h"
#include "tools/sfx/catalogue.h"
#include "tools/sfx/demo_variants.h"
#include "tools/sfx/tone.h"
#include "tools/sfx/wav_writer.h"

namespace cr::sfx {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(CR_GENERATED_ASSET_DIR) / "sounds";

std::vector<float> load(const std::string& name) {
    auto wav = test::loadWavFile(kSounds / name);
    EXPECT_TRUE(wav.ok) << name << ": " << wav.error;
    return wav.samples;
}

float seconds(const std::vector<float>& s) { return static_cast<float>(s.size()) / kSampleRate; }

// RMS of the loudest 100 ms: how loud a sound is while it sounds, whatever its length.
float loudRms(const std::vector<float>& s) {
    const std::size_t w = kSampleRate / 10;
    if (s.size() <= w) return rmsOf(s);
    double sum = 0.0, best = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        if (i >= w) sum -= static_cast<double>(s[i - w]) * s[i - w];
        best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(best / static_cast<double>(w)));
}

TEST(SfxSounds, CatalogueIsTheShippedList) {
    const auto& list = soundCatalogue();
    ASSERT_EQ(list.size(), 12u + 7u + 6u * 30u);
    const char* firsts[] = {"click.wav", "coin.wav", "jump.wav", "boost.wav", "beep.wav", "go.wav",
                            "win.wav", "lose.wav", "music_menu.wav", "music_select.wav", "music_loading.wav",
                            "music_race.wav", "coin_1.wav", "coin_2.wav", "coin_3.wav", "coin_4.wav", "coin_5.wav",
                            "coin_6.wav", "coin_7.wav", "demo/jump_00.wav", "demo/jump_01.wav"};
    for (std::size_t i = 0; i < std::size(firsts); ++i) EXPECT_EQ(list[i].path, firsts[i]);
    EXPECT_EQ(list[19 + 29].path, "demo/jump_29.wav");
    EXPECT_EQ(list[19 + 30].path, "demo/powerup_00.wav");
    EXPECT_EQ(list.back().path, "demo/explosion_29.wav");
    std::map<SoundKind, int> kinds;
    for (const auto& e : list) ++kinds[e.kind];
    EXPECT_EQ(kinds[SoundKind::Effect], 15);
    EXPECT_EQ(kinds[SoundKind::Music], 4);
    EXPECT_EQ(kinds[SoundKind::Demo], 180);
}

// One render in this process against the files the build's own run of the tool wrote: two renders,
// byte for byte. It also proves every listed file is there and is the sound the catalogue describes.
TEST(SfxSounds, BuildOutputIsByteIdenticalToAFreshRender) {
    for (const auto& entry : soundCatalogue()) {
        const auto fresh = encodeWav(renderFinished(entry), kSampleRate);
        const auto built = test::readBytes(kSounds / entry.path);
        ASSERT_FALSE(built.empty()) << entry.path;
        EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), built.begin(), built.end())) << entry.path;
    }
}

TEST(SfxSounds, LevelsNeverClipAndMusicSitsUnderEffects) {
    float quietestEffect = 1.0f;
    float loudestMusic = 0.0f;
    for (const auto& entry : soundCatalogue()) {
        const auto wav = test::loadWavFile(kSounds / entry.path);
        ASSERT_TRUE(wav.ok) << entry.path << ": " << wav.error;
        EXPECT_EQ(wav.rate, kSampleRate) << entry.path;
        EXPECT_EQ(wav.channels, 1) << entry.path;
        EXPECT_TRUE(wav.signed16le) << entry.path;
        const float peak = peakOf(wav.samples);
        EXPECT_LT(peak, 0.99f) << entry.path;
        EXPECT_GT(peak, 0.1f) << entry.path << " is near silent";
        if (entry.kind == SoundKind::Music) {
            EXPECT_LT(peak, 0.5f) << entry.path;
            loudestMusic = std::max(loudestMusic, rmsOf(wav.samples));
        } else {
            EXPECT_LE(peak, 0.708f) << entry.path << " is above -3 dBFS";
            if (entry.kind == SoundKind::Effect) quietestEffect = std::min(quietestEffect, loudRms(wav.samples));
        }
    }
    // At least 6 dB between the loudest music and the quietest effect.
    EXPECT_LT(loudestMusic, quietestEffect * 0.5f);
}

TEST(SfxSounds, DemoVariantsArePairwiseDistinct) {
    for (DemoKind kind : kDemoKinds) {
        std::vector<std::vector<float>> v;
        for (int i = 0; i < kDemoVariants; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "demo/%s_%02d.wav", std::string(demoKindName(kind)).c_str(), i);
            v.push_back(load(name));
        }
        for (int a = 0; a < kDemoVariants; ++a)
            for (int b = a + 1; b < kDemoVariants; ++b)
                EXPECT_GT(test::soundDistance(v[a], v[b]), 0.05f) << demoKindName(kind) << " " << a << " vs " << b;
    }
}

TEST(SfxSounds, MusicLoopsJoinSmoothly) {
    for (const char* name : {"music_menu.wav", "music_select.wav", "music_loading.wav", "music_race.wav"}) {
        const auto s = load(name);
        ASSERT_GT(s.size(), 2u);
        EXPECT_GE(seconds(s), 8.0f) << name;
        // The race's loop is heard for two minutes at a stretch: it runs 40 s before it repeats.
        EXPECT_LE(seconds(s), std::string(name) == "music_race.wav" ? 45.0f : 20.0f) << name;
        if (std::string(name) == "music_race.wav") EXPECT_GE(seconds(s), 40.0f);
        std::vector<float> steps(s.size() - 1);
        for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::fabs(s[i + 1] - s[i]);
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float typical = steps[steps.size() * 99 / 100];
        // The step from the last sample back to the first is no bigger than the loop's ordinary ones,
        // and neither is the change of slope there: the wave carries on through the seam in phase.
        EXPECT_LE(std::fabs(s.front() - s.back()), typical) << name;
        const float slopeIn = s.back() - s[s.size() - 2], slopeOut = s[1] - s.front();
        EXPECT_LE(std::fabs(slopeOut - slopeIn), 2 * typical) << name;
        // No quiet stretch either side of the seam: the tune runs on into its repeat with no gap.
        const std::size_t quarter = kSampleRate / 4;
        const std::vector<float> across = [&] {
            std::vector<float> v(s.end() - static_cast<std::ptrdiff_t>(quarter), s.end());
            v.insert(v.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(quarter));
            return v;
        }();
        EXPECT_GT(rmsOf(across), 0.5f * rmsOf(s)) << name << ": the loop's seam is quieter than the tune";
    }
}

TEST(SfxSounds, PitchesMoveTheWayTheyShould) {
    const auto coin = load("coin.wav");
    const float coinStart = test::dominantHz(coin, 0.0f, 0.07f, 300.0f, 4000.0f);
    const float coinEnd = test::dominantHz(coin, 0.15f, 0.35f, 300.0f, 4000.0f);
    EXPECT_NEAR(coinStart, 988.0f, 20.0f);
    EXPECT_GT(coinEnd, coinStart * 1.25f) << "the coin's chime rises";

    // A run of coins climbs: each step's chime starts higher than the one before.
    float previous = coinStart;
    for (int step = 1; step <= 7; ++step) {
        const float hz = test::dominantHz(load("coin_" + std::to_string(step) + ".wav"), 0.0f, 0.07f, 300.0f, 8000.0f);
        EXPECT_GT(hz, previous * 1.05f) << "coin step " << step;
        previous = hz;
    }
    EXPECT_NEAR(previous, coinStart * 2.52f, coinStart * 0.1f) << "the run tops out a tenth above an octave";

    const float beep = test::dominantHz(load("beep.wav"), 0.0f, 0.13f, 200.0f, 4000.0f);
    const float go = test::dominantHz(load("go.wav"), 0.0f, 0.3f, 200.0f, 4000.0f);
    EXPECT_GT(go, beep * 1.8f) << "go sits an octave over the countdown beep";
    EXPECT_LT(loudRms(load("beep.wav")), 0.75f * loudRms(load("go.wav"))) << "the beeps are softer than the go";

    const auto lose = load("lose.wav");
    const float loseStart = test::dominantHz(lose, 0.0f, 0.3f, 300.0f, 2000.0f);
    const float loseEnd = test::dominantHz(lose, 1.3f, 2.0f, 300.0f, 2000.0f);
    EXPECT_LT(loseEnd, loseStart * 0.8f) << "losing falls";
}

}  // namespace
}  // namespace cr::sfx
