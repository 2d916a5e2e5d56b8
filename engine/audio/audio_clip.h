#pragma once
// A sound loaded from a WAV or OGG file. It keeps its length even when no audio device is open, so
// sources can tell whether they are still playing in a headless run.
#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace cr {

class AudioClip {
public:
    ~AudioClip();
    /// Loads a clip; nullptr with `error` set when the file is not a readable WAV or OGG.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string& error);

    /// Length in seconds.
    float length() const { return length_; }
    /// Asset path or file name, for logs and the play record.
    const std::string& name() const { return name_; }
    /// The mixer's copy, or nullptr when no device was open at load time.
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
};

/// Registers the clip loader with the asset cache.
void registerAudioAssets();

}  // namespace cr
