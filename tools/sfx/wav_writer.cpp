/*
 * Builds a complete WAV image in memory, header first and then the clamped samples, and writes
 * byte buffers to disk as a separate step.
 */
#include "tools/sfx/wav_writer.h"

#include <cmath>
#include <fstream>

namespace cr::sfx {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The array holds four letters and a terminator, which is not copied.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::int16_t toPcm16(float v) {
    if (!(v > -1.0f)) v = -1.0f;  // also catches NaN
    if (v > 1.0f) v = 1.0f;
    // Both signs scale by 32767, so -1 becomes -32767 and silence stays at 0.
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

std::vector<std::uint8_t> encodeWav(const Samples& samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBits = 16;
    constexpr std::uint32_t kBlock = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlock);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    std::vector<std::uint8_t> out;
    out.reserve(kWavHeaderBytes + dataBytes);
    putTag(out, "RIFF");
    // This size counts what follows it: the other 36 header bytes and the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);  // size of the PCM format block
    put16(out, 1);   // PCM
    put16(out, kChannels);
    put32(out, rate);
    put32(out, rate * kBlock);
    put16(out, kBlock);
    put16(out, kBits);
    putTag(out, "data");
    put32(out, dataBytes);
    // The unsigned cast keeps the bit pattern, so -1 is stored as FF FF.
    for (float v : samples) put16(out, static_cast<std::uint16_t>(toPcm16(v)));
    return out;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the stream must be tested afterwards to notice a write
    // that fails at the end.
    f.close();
    return static_cast<bool>(f);
}

}  // namespace cr::sfx
