#pragma once
// Which events a step of playback passes. Each step covers the half-open span (from, to], so steps
// that follow one another never report an event twice; the first step after a start also includes
// its starting moment, so an event at 0 fires when the clip starts.
#include "engine/anim/clip.h"

#include <cstddef>
#include <string>
#include <vector>

namespace cr::anim {

/// An event passed during an advance, for the component to send as a message.
struct FiredEvent {
    std::string operation;
    EventArg argument;
    /// The clip it belongs to and the state (or animator state) that played it.
    std::string clip;
    std::string state;
    /// Seconds into the clip.
    float time = 0;
};

/// The most passings of one event that one step reports. A step passes an event more often only
/// when the clip loops more than this many times in one frame (a clip far shorter than a frame, or
/// a huge speed); it then reports the first ones in playback order, so a step costs at most this
/// many crossings per event in time and memory, however short the clip.
constexpr std::size_t kMaxPassesPerStep = 4;

struct EventCrossing {
    /// Index into `Clip::events`.
    std::size_t event = 0;
    /// Playback time (seconds, unwrapped) at which it was passed.
    double time = 0;
};

/// Appends the events of `clip` passed when playback moves from `from` to `to` (seconds, unwrapped;
/// `to` < `from` plays backwards), in the order they are passed, once per passing: a loop clip
/// stepped over its end reports the events after the wrap as well; a ping-pong clip reports an event
/// on the way out and on the way back; each event at most kMaxPassesPerStep times. `includeFrom`
/// also reports events exactly at `from`. Times below 0 are before the clip and pass no events.
void eventsCrossed(const Clip& clip, WrapMode wrap, double from, double to, bool includeFrom,
                   std::vector<EventCrossing>& out);

/// The same with the clip's own wrap mode, as a new list.
std::vector<EventCrossing> eventsCrossed(const Clip& clip, double from, double to, bool includeFrom = false);

}  // namespace cr::anim
