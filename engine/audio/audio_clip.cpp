/*
 * Loads a WAV or OGG file into a clip that holds a length in seconds and, when the mixer is open,
 * decoded samples. A WAV is measured from its own data before the device is looked at; otherwise
 * the length comes from the decoded chunk. The chunk is made only here, so the device must be open
 * before loading for the clip to sound.
 */
#include "engine/audio/audio_clip.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace cr {

AudioClip::~AudioClip() {
    // The clip owns its chunk, and freeing it also halts a channel still playing it.
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, std::string& error) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->name_ = file.filename().string();
    auto ext = file.extension().string();
    if (ext == ".wav" || ext == ".WAV") {
        // SDL reads WAV headers without an audio device, which gives the length in every mode.
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(file.string().c_str(), &spec, &buf, &len)) {
            error = std::string("not a readable WAV file: ") + SDL_GetError();
            return nullptr;
        }
        // 16-bit stereo gives 2 * 2 = 4 bytes per frame, so 88200 bytes at 22050 Hz last one
        // second.
        int bytesPerFrame = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
        clip->length_ = bytesPerFrame > 0 && spec.freq > 0 ? static_cast<float>(len) / bytesPerFrame / spec.freq : 0.0f;
        SDL_FreeWAV(buf);
    } else if (ext != ".ogg" && ext != ".OGG") {
        error = "sounds are WAV or OGG files";
        return nullptr;
    }
    if (AudioDevice::instance().isOpen()) {
        clip->chunk_ = Mix_LoadWAV(file.string().c_str());
        if (!clip->chunk_) {
            error = std::string("cannot decode the sound: ") + Mix_GetError();
            return nullptr;
        }
        // The mixer converts samples to the output format on loading, so the chunk's bytes are
        // divided by the device's frame size and rate.
        if (clip->length_ == 0) {
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
            if (bytesPerFrame > 0 && freq > 0) clip->length_ = static_cast<float>(clip->chunk_->alen) / bytesPerFrame / freq;
        }
    }
    return clip;
}

void registerAudioAssets() {
    Assets::instance().setLoader<AudioClip>(
        [](const std::filesystem::path& f, std::string& e) { return AudioClip::load(f, e); });
}

}  // namespace cr
