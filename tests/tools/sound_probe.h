#pragma once
// Measurements the sound tests share: reading a WAV back through SDL (the loader the game uses),
// and a few simple analyses of the samples.
#include <filesystem>
#include <string>
#include <vector>

namespace cr::test {

struct LoadedWav {
    bool ok = false;
    std::string error;
    int rate = 0;             ///< samples per second
    int channels = 0;
    bool signed16le = false;  ///< format is signed 16-bit little-endian
    std::vector<float> samples;  ///< full scale = 1
};

/// Reads a WAV from memory through SDL_LoadWAV_RW.
LoadedWav loadWav(const std::vector<unsigned char>& bytes);
LoadedWav loadWavFile(const std::filesystem::path& path);
std::vector<unsigned char> readBytes(const std::filesystem::path& path);

/// Strongest frequency, Hz, between `loHz` and `hiHz` in the samples from `fromSec` to `toSec`
/// (Hann-windowed DFT scanned in 2 Hz steps).
float dominantHz(const std::vector<float>& s, float fromSec, float toSec, float loHz, float hiHz);

/// How different two sounds are to the ear, roughly: per 10 ms frame, the loudness (relative to
/// each sound's loudest frame) and the zero-crossing pitch (octaves), averaged. 0 for the same sound.
float soundDistance(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace cr::test
