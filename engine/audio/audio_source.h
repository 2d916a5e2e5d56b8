#pragma once
#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace cr {

class TypeRegistry;

/// Plays a clip from a scene object. Volume is 0..1. Without a device it keeps the same state (the
/// playing flag follows the clip's length in real time) and the device records what played.
class AudioSource : public Behaviour {
public:
    static void describe(TypeRegistry& registry);

    AssetRef<AudioClip> clip;
    /// 0..1.
    float volume = 1;
    bool loop = false;
    bool playOnStart = false;

    void play();
    /// Plays `other` once over whatever plays, at volume × `volumeScale`.
    void playOneShot(const AssetRef<AudioClip>& other, float volumeScale = 1);
    void playOneShot(float volumeScale = 1) { playOneShot(clip, volumeScale); }
    void stop();
    bool isPlaying() const;
    /// How many times play() has started the clip (one-shots not counted): lets a behaviour see a
    /// sound another one played, and change what it plays next.
    int plays() const { return plays_; }

    float getVolume() const { return volume; }
    /// Clamped to 0..1; applies to the sound already playing.
    void setVolume(float v);

    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

private:
    int channel_ = -1;
    bool playing_ = false;
    double startedAt_ = 0;  // unscaled time (s)
    int plays_ = 0;
};

void registerAudioTypes();

}  // namespace cr
