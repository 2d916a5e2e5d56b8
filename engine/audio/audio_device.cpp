/*
 * Records each play request, then plays it on a mixer channel if the output is open and the clip
 * has a chunk. Callers keep the returned channel number to stop it or change its volume; -1 stands
 * for silence and is accepted everywhere.
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace cr {

AudioDevice& AudioDevice::instance() {
    static AudioDevice d;
    return d;
}

bool AudioDevice::open(bool allowDevice) {
    // A refused call leaves tried_ unset, so a later one may still open the device; a failed
    // attempt is not repeated.
    if (open_ || tried_ || !allowDevice) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::warn("no audio: {}", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        spdlog::warn("no audio device, playing silently: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

void AudioDevice::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

int AudioDevice::play(const AudioClip& clip, float volume, bool loop, const std::string& source, bool oneShot) {
    // Recorded before the device check, so silent runs keep the same history.
    history_.push_back({source, clip.name(), volume, oneShot, loop});
    while (history_.size() > kKeep) history_.pop_front();
    ++playCounts_[clip.name()];
    if (!open_ || !clip.chunk()) return -1;
    int ch = Mix_PlayChannel(-1, clip.chunk(), loop ? -1 : 0);
    // Adding 0.5 rounds to the nearest mixer step: 0.7 * 128 = 89.6 becomes 90, not 89.
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    return ch;
}

void AudioDevice::stop(int channel) {
    // The mixer takes -1 as every channel, so a silent source's -1 must not reach it.
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void AudioDevice::setVolume(int channel, float volume) {
    if (open_ && channel >= 0) Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

bool AudioDevice::channelPlaying(int channel) const { return open_ && channel >= 0 && Mix_Playing(channel) != 0; }

}  // namespace cr
