/*
 * Sound files are turned into float samples and reduced to numbers that tests can compare. Bytes
 * go from disk through SDL's WAV parser into a LoadedWav, whose samples can then feed the pitch
 * search or the frame-by-frame distance. The two analyses take plain sample vectors, assume they
 * are at sfx::kSampleRate and never look at the rate a file declares. Nothing is kept between
 * calls.
 */
#include "tests/tools/sound_probe.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "tools/sfx/tone.h"

namespace cr::test {

LoadedWav loadWav(const std::vector<unsigned char>& bytes) {
    LoadedWav out;
    // SDL reads straight from the caller's bytes without copying them, which is fine because
    // loading ends before this function returns. An empty buffer gives null here, so a missing or
    // empty file ends up as a failed load.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec format{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw, on failure too, so it must not be closed again here.
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &format, &buf, &len) == nullptr) {
        out.error = SDL_GetError();
        return out;
    }
    out.ok = true;
    out.rate = format.freq;
    out.channels = format.channels;
    out.signed16le = format.format == AUDIO_S16LSB;
    // A file in another format still counts as loaded, but its samples stay empty; callers can
    // tell by signed16le.
    if (out.signed16le) {
        out.samples.resize(len / 2);
        for (std::size_t i = 0; i < out.samples.size(); ++i) {
            // Going through Uint16 first restores the sign: bytes 00 C0 make 0xC000, which is
            // -16384 and becomes -0.5.
            auto v = static_cast<Sint16>(static_cast<Uint16>(buf[2 * i] | (buf[2 * i + 1] << 8)));
            out.samples[i] = static_cast<float>(v) / 32768.0f;
        }
    }
    SDL_FreeWAV(buf);
    return out;
}

std::vector<unsigned char> readBytes(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

LoadedWav loadWavFile(const std::filesystem::path& path) { return loadWav(readBytes(path)); }

float dominantHz(const std::vector<float>& s, float fromSec, float toSec, float loHz, float hiHz) {
    const float rate = sfx::kSampleRate;
    auto from = static_cast<std::size_t>(fromSec * rate);
    auto to = std::min(s.size(), static_cast<std::size_t>(toSec * rate));
    // This also catches a start beyond the end of the sound, where the unsigned subtraction below
    // would wrap, and a single sample, where the window would divide by n - 1 = 0.
    if (to <= from + 1) return 0.0f;
    const std::size_t n = to - from;
    std::vector<double> w(n);
    for (std::size_t i = 0; i < n; ++i)
        w[i] = s[from + i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / (n - 1)));
    float best = 0.0f;
    // Starting below zero lets the first frequency win even in silence, so a silent stretch
    // returns loHz. On a tie the lower frequency stays.
    double bestPower = -1.0;
    // The step is finer than a short stretch can resolve: over 0.07 s the window's main lobe is
    // about 4 / 0.07 = 57 Hz wide. The search finds the top of that lobe and cannot separate two
    // tones inside it.
    for (float f = loHz; f <= hiHz; f += 2.0f) {
        // Goertzel: one frequency's power without a full transform.
        const double c = 2.0 * std::cos(2.0 * std::numbers::pi * f / rate);
        double s1 = 0.0, s2 = 0.0;
        for (double x : w) {
            double s0 = x + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

namespace {

struct Frame {
    float rms = 0.0f;
    float crossingsPerSec = 0.0f;
};

// Frames past the end of the sound come out silent, so a shorter sound can be compared over the
// length of a longer one. A partly filled last frame is still divided by the full size and so
// reads quieter.
std::vector<Frame> frames(const std::vector<float>& s, std::size_t count, std::size_t size) {
    std::vector<Frame> out(count);
    float loudest = 0.0f;
    for (std::size_t f = 0; f < count; ++f) {
        double sum = 0.0;
        int crossings = 0;
        for (std::size_t i = f * size; i < (f + 1) * size && i < s.size(); ++i) {
            sum += static_cast<double>(s[i]) * s[i];
            if (i > 0 && (s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
        }
        out[f].rms = static_cast<float>(std::sqrt(sum / static_cast<double>(size)));
        out[f].crossingsPerSec = static_cast<float>(crossings) * sfx::kSampleRate / static_cast<float>(size);
        loudest = std::max(loudest, out[f].rms);
    }
    // Scaling to the loudest frame removes overall volume from the comparison. A silent sound is
    // left at zero to avoid dividing by zero.
    if (loudest > 0.0f)
        for (auto& fr : out) fr.rms /= loudest;
    return out;
}

}  // namespace

float soundDistance(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t size = sfx::kSampleRate / 100;
    // Rounds up so that a leftover tail gets a frame: with 220 samples per frame, 221 samples make
    // 2.
    const std::size_t count = (std::max(a.size(), b.size()) + size - 1) / size;
    if (count == 0) return 0.0f;
    auto fa = frames(a, count, size);
    auto fb = frames(b, count, size);
    // The 20 added to both rates below keeps the logarithm finite when a frame has no crossings,
    // and tones down jumps at the low end: 0 against 100 crossings a second counts as log2(120 /
    // 20), about 2.6 octaves.
    double loud = 0.0, pitch = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        loud += std::fabs(fa[i].rms - fb[i].rms);
        // Pitch only counts where both are sounding; the loudness term already covers the rest.
        if (fa[i].rms > 0.05f && fb[i].rms > 0.05f)
            pitch += std::fabs(std::log2((fa[i].crossingsPerSec + 20.0) / (fb[i].crossingsPerSec + 20.0)));
    }
    // Both sums are divided by the full frame count, so pitch weighs less when the sounds overlap
    // for only part of the time.
    return static_cast<float>((loud + pitch) / static_cast<double>(count));
}

}  // namespace cr::test
