#pragma once
// Mono 16-bit PCM WAV files: the canonical 44-byte RIFF header followed by little-endian samples.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/sfx/dynamics.h"

namespace cr::sfx {

/// Size of the header written before the samples, bytes.
inline constexpr std::size_t kWavHeaderBytes = 44;

/// Full scale float to a 16-bit sample, rounded to nearest; values beyond +-1 are clamped.
std::int16_t toPcm16(float v);

/// The whole file image of `samples` at `sampleRate` samples per second.
std::vector<std::uint8_t> encodeWav(const Samples& samples, int sampleRate);

/// Writes `bytes` to `path` (replacing it). Returns false when the file cannot be written fully.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace cr::sfx
