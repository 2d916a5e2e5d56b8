/*
 * Keeps a clock for one play of a frame list and writes the matching sprite into the
 * SpriteRenderer on the same object. play() resets the clock and loop count, step() advances them
 * from the late frame step, and show() does the writing. Listeners run in the middle of step(), so
 * they may change the very state it is working on.
 */
#include "engine/render/sprite_animation.h"

#include "engine/assets/field_codecs.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {
constexpr float kDefaultRate = 12;
}

int SpriteAnimation::frameAt(double time, float rate, int count, bool loop) {
    // Written as !(rate > 0) so that a NaN rate gives frame 0 too.
    if (count <= 0 || !(rate > 0)) return 0;
    if (time <= 0) return 0;
    // At 12 frames per second, 0.5 s is step 6: of 4 frames that shows frame 2 when looping and
    // frame 3 otherwise. Reducing the number as a double, before the cast, keeps a long time from
    // overflowing int.
    const double f = std::floor(time * rate);
    if (loop) return static_cast<int>(std::fmod(f, static_cast<double>(count)));
    return static_cast<int>(std::min(f, static_cast<double>(count - 1)));
}

int SpriteAnimation::frameCount() const {
    if (!frames.empty()) return static_cast<int>(frames.size());
    return sheet ? static_cast<int>(sheet->frames.size()) : 0;
}

float SpriteAnimation::rate() const {
    if (frameRate > 0) return frameRate;
    return sheet ? sheet->frameRate : kDefaultRate;
}

AssetRef<Sprite> SpriteAnimation::sprite(int frame) const {
    // Needs a frame below frameCount(), and a sheet when `frames` is empty; show() returns early
    // when there is nothing to index.
    if (!frames.empty()) return frames[static_cast<std::size_t>(frame)];
    AssetRef<Sprite> r;
    r.asset = sheet->frames[static_cast<std::size_t>(frame)];
    return r;
}

void SpriteAnimation::show(int frame) {
    frame_ = frame;
    if (frameCount() == 0) return;
    if (auto* r = getComponent<SpriteRenderer>()) r->sprite = sprite(frame);
}

void SpriteAnimation::play() {
    playing_ = true;
    time_ = 0;
    loops_ = 0;
    show(0);
}

void SpriteAnimation::stop() { playing_ = false; }

void SpriteAnimation::onStart() {
    if (playOnStart) play();
}

void SpriteAnimation::onLateFrame() { step(unscaledTime ? world().time().unscaledDeltaTime : deltaTime()); }

void SpriteAnimation::step(float dt) {
    const int count = frameCount();
    if (!playing_ || count == 0) return;
    const float fps = rate();
    if (!(fps > 0)) return;
    const double length = count / static_cast<double>(fps);
    // Four frames at 8 per second last 0.5 s, so a step of 1.2 s from the start ends two loops and
    // leaves 0.2 s, which is frame 1. A negative dt counts as zero.
    time_ += std::max(dt, 0.0f);
    // Each loop that ended in this step is told once, in order; a caller may stop or restart the
    // animation from its handler, which ends the walk.
    while (playing_ && time_ >= length) {
        ++loops_;
        // A handler may call play(), which sets loops_ back to 0; the copy gives both listeners
        // the same number and reveals the restart below.
        const int loopsNow = loops_;
        if (!loop) {
            playing_ = false;
            time_ = length;
            if (hideWhenDone) {
                if (auto* r = getComponent<SpriteRenderer>()) r->sprite = {};
                // frame() still reports the last frame although no sprite is shown.
                frame_ = count - 1;
            } else {
                show(count - 1);
            }
        } else {
            time_ -= length;
        }
        if (!loopMessage.empty()) object().sendMessage(loopMessage, loopsNow);
        if (onLoopEnd) onLoopEnd(loopsNow);
        if (!loop) return;
        if (loops_ != loopsNow) return;  // restarted from a handler
    }
    if (playing_) show(frameAt(time_, fps, count, true));
}

void SpriteAnimation::describe(TypeRegistry& reg) {
    reg.component<SpriteAnimation>("SpriteAnimation")
        .field("sheet", &SpriteAnimation::sheet)
        .field("frames", &SpriteAnimation::frames)
        .field("frameRate", &SpriteAnimation::frameRate)
        .field("loop", &SpriteAnimation::loop)
        .field("playOnStart", &SpriteAnimation::playOnStart)
        .field("loopMessage", &SpriteAnimation::loopMessage)
        .field("hideWhenDone", &SpriteAnimation::hideWhenDone)
        .field("unscaledTime", &SpriteAnimation::unscaledTime)
        .privateField("frame", &SpriteAnimation::frame_)
        .privateField("loops", &SpriteAnimation::loops_)
        .privateField("playing", &SpriteAnimation::playing_)
        .op("Play", &SpriteAnimation::play)
        .op("Stop", &SpriteAnimation::stop);
}

}  // namespace cr
