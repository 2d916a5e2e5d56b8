// Sources without an audio device: the same state and a record of what played.
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace cr;

namespace {

/// A mono 16-bit WAV of `seconds` of silence at 22,050 Hz.
void writeWav(const std::filesystem::path& file, float seconds) {
    // Two bytes per sample: 0.5 s gives 11,025 samples and 22,050 bytes. For 0.25 s the 5,512.5
    // samples are cut to 5,512, so that clip is a hair shorter than its nominal length.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the number as it lies in memory. WAV fields are little-endian, so the helpers rely on
    // a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header make 36, plus the samples.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVE", 4);
    // After the chunk size of 16 come PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame and bits per sample.
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    std::string zeros(bytes, '\0');
    out.write(zeros.data(), bytes);
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        installLog(true);
        registerAudioTypes();
        // One folder per process: ctest runs each of these tests in a process of its own, side by
        // side, and one writing the sounds while another reads them saw half a file.
        dir = std::filesystem::path(::testing::TempDir()) / ("audio-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sounds");
        writeWav(dir / "sounds/coin.wav", 0.5f);
        writeWav(dir / "sounds/jump.wav", 0.25f);
        Assets::instance().setRoots({dir});
        // The cache and the play history belong to shared instances, so both are emptied: a clip
        // or an entry left by an earlier test in the same process would distort the next one.
        Assets::instance().clearCache();
        AudioDevice::instance().clearHistory();
    }
    std::filesystem::path dir;
};

TEST_F(Audio, OneShotAndVolumeChangeAreRecordedWithoutADevice) {
    ASSERT_FALSE(AudioDevice::instance().isOpen());
    World w;
    auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse(R"({"objects": [
        {"name": "Coins", "components": [ {"type": "AudioSource", "clip": "sounds/coin.wav", "volume": 0.8} ]} ]})", "s.json"));
    SceneLoader::commit(w, SceneLoader::build(w, doc));
    auto* src = w.findByPath("Coins")->getComponent<AudioSource>();
    ASSERT_TRUE(src->clip);
    EXPECT_NEAR(src->clip->length(), 0.5f, 1e-3);
    // The argument scales the source's own volume: 0.5 × 0.8 gives the 0.4 checked below.
    src->playOneShot(0.5f);
    src->setVolume(0.3f);
    src->play();
    const auto& h = AudioDevice::instance().history();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].clip, "coin.wav");
    EXPECT_TRUE(h[0].oneShot);
    EXPECT_NEAR(h[0].volume, 0.4f, 1e-6);
    EXPECT_NEAR(h[1].volume, 0.3f, 1e-6);
    EXPECT_EQ(h[1].source, "Coins");
    // Volume is clamped to 0..1.
    src->setVolume(3);
    EXPECT_FLOAT_EQ(src->volume, 1);
}

TEST_F(Audio, PlayingFlagFollowsTheClipLengthAndStop) {
    World w;
    auto& src = w.createObject("s").addComponent<AudioSource>();
    std::string err;
    // No scene loader fills the clip in here, so the path and the loaded asset are set by hand.
    src.clip.path = "sounds/jump.wav";
    src.clip.asset = Assets::instance().load<AudioClip>(src.clip.path, err);
    ASSERT_TRUE(src.clip) << err;
    src.play();
    EXPECT_TRUE(src.isPlaying());
    // 14 ticks are 0.233 s, just inside the clip, and the two after them reach 0.267 s, just past
    // it. The 15th lands almost exactly on the end, so nothing is checked there.
    for (int i = 0; i < 14; ++i) w.tick(1.0 / 60);
    EXPECT_TRUE(src.isPlaying());
    for (int i = 0; i < 2; ++i) w.tick(1.0 / 60);
    EXPECT_FALSE(src.isPlaying()) << "0.25 s have passed";
    src.loop = true;
    src.play();
    // One second is about four lengths of the clip, so only looping can keep it playing.
    for (int i = 0; i < 60; ++i) w.tick(1.0 / 60);
    EXPECT_TRUE(src.isPlaying());
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    // A paused game does not pause sound: real time counts.
    w.time().timeScale = 0;
    src.loop = false;
    src.play();
    // 20 ticks are 0.33 s of real time, enough to finish the clip although game time stands still.
    for (int i = 0; i < 20; ++i) w.tick(1.0 / 60);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(Audio, BadSoundFilesAreLoadErrors) {
    std::ofstream(dir / "sounds/bad.wav") << "not a wav";
    World w;
    auto doc = std::make_shared<const JsonDoc>(JsonDoc::parse(
        R"({"objects": [ {"components": [ {"type": "AudioSource", "clip": "sounds/bad.wav"} ]} ]})", "s.json"));
    try {
        SceneLoader::build(w, doc);
        FAIL() << "loaded a broken sound";
    } catch (const FileError& e) {
        // Column 64 is the opening quote of the clip's path: the error points at the place in the
        // scene that names the sound. Only build has run by then, so a broken sound is found
        // before anything is committed to the world.
        EXPECT_NE(std::string(e.what()).find("s.json:1:64: not a readable WAV file"), std::string::npos) << e.what();
    }
}

}  // namespace
