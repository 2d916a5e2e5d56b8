/*
 * Gives a scene object one main sound, tracked by channel and start time, plus one-shots that are
 * handed to the device and not tracked. Starting, stopping and volume changes go through the
 * shared AudioDevice, while isPlaying() asks the mixer or falls back on the clock.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"

#include <algorithm>

namespace cr {

void AudioSource::play() {
    if (!clip) return;
    ++plays_;
    AudioDevice& dev = AudioDevice::instance();
    // A source plays one sound at a time: play() restarts it.
    dev.stop(channel_);
    channel_ = dev.play(*clip, volume, loop, name(), false);
    playing_ = true;
    startedAt_ = world().time().unscaledTime;
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& other, float volumeScale) {
    if (!other) return;
    // The channel is not kept, so stop() and setVolume() do not reach a one-shot.
    AudioDevice::instance().play(*other, std::clamp(volume * volumeScale, 0.0f, 1.0f), false, name(), true);
}

void AudioSource::stop() {
    AudioDevice::instance().stop(channel_);
    // Forgotten so that a repeated stop() cannot halt another sound that has since been given this
    // channel.
    channel_ = -1;
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    AudioDevice& dev = AudioDevice::instance();
    if (dev.isOpen() && clip->chunk()) return dev.channelPlaying(channel_);
    // Without a mixer channel to ask, a 2 s clip started at 10 s counts as playing until 12 s, a
    // looping one until stopped.
    return loop || world().time().unscaledTime - startedAt_ < clip->length();
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    AudioDevice::instance().setVolume(channel_, volume);
}

void AudioSource::onStart() {
    if (playOnStart) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

void registerAudioTypes() {
    registerAudioAssets();
    AudioSource::describe(TypeRegistry::instance());
}

void AudioSource::describe(TypeRegistry& registry) {
    // Volume is bound through its setter, so a value set that way is clamped and reaches the
    // playing channel.
    registry.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .property("volume", &AudioSource::getVolume, &AudioSource::setVolume)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

}  // namespace cr
