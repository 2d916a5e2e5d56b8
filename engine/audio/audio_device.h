#pragma once
// The one audio output of the process, on SDL2_mixer. When no device can be opened (headless runs,
// machines without sound) it stays closed and everything that would have played is only recorded,
// so the game never fails for want of audio and tests can check what was heard.
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace cr {

class AudioClip;

class AudioDevice {
public:
    /// One play request as it reached the device.
    struct Played {
        std::string source;  // object name of the source
        std::string clip;
        float volume = 1;    // 0..1, after one-shot scaling
        bool oneShot = false;
        bool loop = false;
    };

    static AudioDevice& instance();

    /// Opens the output unless `allowDevice` is false; safe to call again. Returns whether sound is on.
    bool open(bool allowDevice);
    bool isOpen() const { return open_; }
    void close();

    /// Starts a clip on a free channel; returns the channel, or -1 when nothing plays aloud.
    int play(const AudioClip& clip, float volume, bool loop, const std::string& source, bool oneShot);
    void stop(int channel);
    void setVolume(int channel, float volume);
    bool channelPlaying(int channel) const;

    /// The most recent play requests (oldest first, at most kKeep).
    const std::deque<Played>& history() const { return history_; }
    void clearHistory() {
        history_.clear();
        playCounts_.clear();
    }
    /// Every clip played since the start (or the last clearHistory), by clip name, with how often.
    /// Unlike the history it forgets nothing; it holds one entry per distinct clip.
    const std::map<std::string, int>& playCounts() const { return playCounts_; }
    static constexpr std::size_t kKeep = 512;

private:
    bool open_ = false;
    bool tried_ = false;
    std::deque<Played> history_;
    std::map<std::string, int> playCounts_;
};

}  // namespace cr
