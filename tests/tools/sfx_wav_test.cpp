/*
 * The WAV encoder is checked in two ways: its bytes are compared field by field with the layout of
 * a 16-bit mono file, and a longer sound is sent through SDL's loader and compared with what went
 * in. The small readers below put little-endian fields together byte by byte, so the checks do not
 * depend on the machine's byte order. They do no bounds checks, so a test asserts the size first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "tests/tools/sound_probe.h"
#include "tools/sfx/wav_writer.h"

namespace cr::sfx {
namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened to unsigned before the shift; as an int, a value of 128 or more
    // would land in the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

TEST(SfxWav, HeaderIsCanonicalMono16BitPcm) {
    const auto b = encodeWav({0.0f, 0.5f, -1.0f}, 22050);
    ASSERT_EQ(b.size(), kWavHeaderBytes + 6);
    EXPECT_EQ(tag(b, 0), "RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus three samples of 2
    // bytes.
    EXPECT_EQ(u32(b, 4), 36u + 6u);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1u);      // PCM
    EXPECT_EQ(u16(b, 22), 1u);      // mono
    EXPECT_EQ(u32(b, 24), 22050u);  // rate
    EXPECT_EQ(u32(b, 28), 44100u);  // bytes per second
    EXPECT_EQ(u16(b, 32), 2u);      // block
    EXPECT_EQ(u16(b, 34), 16u);     // bits
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(u32(b, 40), 6u);
    EXPECT_EQ(static_cast<std::int16_t>(u16(b, 44)), 0);
    // 0.5 * 32767 = 16383.5, which rounds away from zero.
    EXPECT_EQ(static_cast<std::int16_t>(u16(b, 46)), 16384);
    EXPECT_EQ(static_cast<std::int16_t>(u16(b, 48)), -32767);
}

TEST(SfxWav, SamplesRoundAndClamp) {
    struct Case { float in; std::int16_t out; };
    // Both signs scale by 32767, so -1 gives -32767 and -32768 is not produced. NaN needs a fixed
    // result because converting it to an integer is undefined.
    const Case cases[] = {{0.0f, 0},      {1.0f, 32767},    {-1.0f, -32767}, {1.7f, 32767},
                          {-3.0f, -32767}, {0.25f, 8192},   {-0.25f, -8192}, {1.0f / 32767.0f, 1},
                          {std::numeric_limits<float>::quiet_NaN(), -32767}};
    for (const auto& c : cases) EXPECT_EQ(toPcm16(c.in), c.out) << c.in;
}

TEST(SfxWav, ReadsBackThroughTheGamesLoader) {
    std::vector<float> s;
    // 37 and 200 share no factor, so the samples step through 200 different levels from -100/128
    // to 99/128, clear of the clamp.
    for (int i = 0; i < 1000; ++i) s.push_back(static_cast<float>((i * 37) % 200 - 100) / 128.0f);
    const auto loaded = test::loadWav(encodeWav(s, 22050));
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.rate, 22050);
    EXPECT_EQ(loaded.channels, 1);
    EXPECT_TRUE(loaded.signed16le);
    ASSERT_EQ(loaded.samples.size(), s.size());
    // Rounding costs up to half a step, and writing with 32767 but reading with 32768 costs up to
    // 0.78 of a step more. Together that is about 1/25600, inside the tolerance.
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(loaded.samples[i], s[i], 1.0f / 16000.0f) << i;
}

TEST(SfxWav, EmptySoundIsStillAValidFile) {
    const auto b = encodeWav({}, 22050);
    ASSERT_EQ(b.size(), kWavHeaderBytes);
    EXPECT_EQ(u32(b, 40), 0u);
    EXPECT_EQ(u32(b, 4), 36u);
}

}  // namespace
}  // namespace cr::sfx
