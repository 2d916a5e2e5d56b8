/*
 * Plays clips by name, keeping one state per name and a list of fades that shift weights over
 * time. Starting and stopping only changes flags, weights, start times and fades; time moves in
 * `advance`, which steps the states, collects their events and then applies the fades. `evaluate`
 * and `soleInput` read the resulting times and weights, binding a state to the pose when its
 * binding is out of date. Fades hold plain pointers to states, so a state must not go away while a
 * fade still targets it.
 */
#include "engine/anim/animation_player.h"

#include "engine/anim/clip_events.h"
#include "engine/core/prefetch.h"

#include <algorithm>

namespace cr::anim {

// `clip` must not be null. Members initialise in declaration order, so `wrap` is read before
// `clip_` takes the pointer; declaring `clip_` ahead of `wrap` would read through an emptied
// pointer.
AnimationState::AnimationState(std::string name, std::shared_ptr<const Clip> clip)
    : wrap(clip->wrap), name_(std::move(name)), clip_(std::move(clip)) {}

void AnimationState::setTime(double seconds) {
    time_ = seconds;
    startPending_ = true;
}

double AnimationState::normalizedTime() const {
    return clip_->length > 0 ? time_ / double(clip_->length) : 0.0;
}

void AnimationState::setNormalizedTime(double t) { setTime(t * double(clip_->length)); }

// The end depends on direction: a 2 second clip finishes at 2 when speed is 0 or more, and at 0
// when it is negative. Other wrap modes never finish.
bool AnimationState::finished() const {
    if (wrap != WrapMode::Once) return false;
    return speed >= 0 ? time_ >= double(clip_->length) : time_ <= 0.0;
}

void AnimationState::addMixingBone(std::string path, bool recursive) { mixing_.add(std::move(path), recursive); }

void AnimationState::removeMixingBone(std::string_view path) { mixing_.remove(path); }

void AnimationState::rewind() {
    // Backward play starts from the far end; a once state at time 0 with negative speed would
    // count as finished straight away.
    time_ = speed < 0 ? double(clip_->length) : 0.0;
    startPending_ = true;
}

Status AnimationPlayer::missing(std::string_view name) {
    return Status::fail("no animation state named '" + std::string(name) + "'");
}

AnimationState* AnimationPlayer::find(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

AnimationState* AnimationPlayer::state(std::string_view name) { return find(name); }
const AnimationState* AnimationPlayer::state(std::string_view name) const { return find(name); }

Status AnimationPlayer::addClip(std::shared_ptr<const Clip> clip, std::string name) {
    if (!clip) return Status::fail("no clip given");
    if (name.empty()) name = clip->name;
    if (name.empty()) return Status::fail("a clip needs a name");
    (void)removeClip(name);
    states_.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
    return {};
}

Status AnimationPlayer::removeClip(std::string_view name) {
    AnimationState* s = find(name);
    if (!s) return missing(name);
    // Fades go first, because `advance` follows their target pointers and would otherwise reach a
    // destroyed state.
    std::erase_if(fades_, [&](const Fade& f) { return f.target == s; });
    std::erase_if(states_, [&](const auto& p) { return p.get() == s; });
    return {};
}

void AnimationPlayer::stopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0;
    s.rewind();
}

void AnimationPlayer::startIfIdle(AnimationState& s) {
    // A once state that has run out is still enabled but not playing, so asking for it again
    // restarts it.
    if (s.playing()) return;
    s.enabled = true;
    s.rewind();
}

Status AnimationPlayer::play(std::string_view name) {
    AnimationState* target = find(name);
    if (!target) return missing(name);
    startIfIdle(*target);
    target->weight = 1;
    for (auto& s : states_) {
        if (s.get() != target && s->layer == target->layer) stopState(*s);
    }
    // A fade left on this layer would go on changing the weights just set at the next `advance`.
    std::erase_if(fades_, [&](const Fade& f) { return f.layer == target->layer; });
    return {};
}

Status AnimationPlayer::crossFade(std::string_view name, float fadeLength) {
    AnimationState* target = find(name);
    if (!target) return missing(name);
    // Written as a negated test so that a NaN length also falls back to `play`.
    if (!(fadeLength > 0.0f)) return play(name);
    startIfIdle(*target);
    // Leaves one fade per layer. The target's weight is not reset, so repeating the call when it
    // has reached 0.6 carries on from 0.6.
    std::erase_if(fades_, [&](const Fade& f) { return f.layer == target->layer; });
    fades_.push_back({target->layer, target, 1.0f / fadeLength});
    return {};
}

Status AnimationPlayer::stop(std::string_view name) {
    AnimationState* s = find(name);
    if (!s) return missing(name);
    stopState(*s);
    std::erase_if(fades_, [&](const Fade& f) { return f.target == s; });
    return {};
}

void AnimationPlayer::stopAll() {
    for (auto& s : states_) stopState(*s);
    fades_.clear();
}

bool AnimationPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing(); });
}

bool AnimationPlayer::isPlaying(std::string_view name) const {
    const AnimationState* s = find(name);
    return s && s->playing();
}

const std::vector<FiredEvent>& AnimationPlayer::advance(float dt) {
    events_.clear();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        double prev = s.time_;
        // A finished state keeps its time and stays enabled, so it still adds its last pose.
        if (!s.finished()) {
            s.time_ += double(dt) * double(s.speed);
            // A once state stops at its end and holds there.
            if (s.wrap == WrapMode::Once) s.time_ = std::clamp(s.time_, 0.0, double(s.length()));
        }
        crossings_.clear();
        // Runs for finished states too: `setTime` may have jumped to the end, leaving that
        // moment's events pending.
        eventsCrossed(s.clip(), s.wrap, prev, s.time_, s.startPending_, crossings_);
        s.startPending_ = false;
        for (const auto& c : crossings_) {
            const ClipEvent& e = s.clip().events[c.event];
            events_.push_back({e.operation, e.argument, s.clip().name, s.name(), e.time});
        }
    }

    for (std::size_t i = 0; i < fades_.size();) {
        Fade& f = fades_[i];
        AnimationState& target = *f.target;
        float before = target.weight;
        // For example, a weight of 0.2 at rate 2 with dt 0.1 becomes 0.4. The factor is then 0.6 /
        // 0.8 = 0.75, so another state at 0.8 drops to 0.6 and the sum stays 1.
        float after = std::min(1.0f, before + dt * f.rate);
        // Float steps can land a hair below 1; snapping ends the fade now and stops the other
        // states.
        if (after >= 1.0f - 1e-6f) after = 1.0f;
        // The others shrink in proportion, so the layer's weights keep their sum.
        float factor = before < 1.0f ? (1.0f - after) / (1.0f - before) : 0.0f;
        target.weight = after;
        for (auto& s : states_) {
            if (s.get() == &target || s->layer != f.layer || !s->enabled) continue;
            s->weight *= factor;
            if (after >= 1.0f) stopState(*s);
        }
        if (after >= 1.0f) {
            // The next fade slides into slot `i`, so the index stays put.
            fades_.erase(fades_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    return events_;
}

void AnimationPlayer::prefetch(int round) const {
    // Each round reads through pointers that the round before asked for, so the order matters.
    if (round == 1) {
        prefetchBytes(states_.data(), states_.size() * sizeof(states_[0]));
    } else if (round == 2) {
        for (const auto& s : states_) prefetchBytes(s.get(), sizeof(AnimationState));
    } else if (round == 3) {
        for (const auto& s : states_) {
            if (s->enabled) prefetchBytes(s->binding_.targets.data(), s->binding_.targets.size() * sizeof(int));
        }
    }
}

void AnimationPlayer::bindTo(AnimationState& s, const Pose& pose) {
    // Binding is redone only when the pose layout or the mixing bones change, so steady playback
    // reuses it. An empty mask is passed as null, meaning no restriction.
    if (s.binding_.layout != pose.layout() || s.bindingMaskRevision_ != s.mixing_.revision()) {
        s.binding_ = bindClip(*s.clip_, pose, s.mixing_.empty() ? nullptr : &s.mixing_);
        s.bindingMaskRevision_ = s.mixing_.revision();
    }
}

BlendInput AnimationPlayer::inputOf(const AnimationState& s) {
    // The result points into the state, so the state must outlive it and be bound first. The
    // running time is wrapped here; `time_` itself keeps counting.
    return {s.clip_.get(), &s.binding_, wrapTime(s.time_, s.length(), s.wrap).local, s.weight, s.layer};
}

void AnimationPlayer::evaluate(Pose& pose, const PoseSource* current) {
    pose.clearDriven();
    inputs_.clear();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled || s.weight <= 0.0f) continue;
        bindTo(s, pose);
        inputs_.push_back(inputOf(s));
    }
    blender_.blend(inputs_, pose, current);
}

const BlendInput* AnimationPlayer::soleInput(const Pose& pose) {
    AnimationState* only = nullptr;
    for (auto& sp : states_) {
        if (!sp->enabled || sp->weight <= 0.0f) continue;
        // A second contributing state means a real blend is needed, so there is no single input to
        // hand out.
        if (only) return nullptr;
        only = sp.get();
    }
    // The blender's own shortcut: one input at full weight is sampled straight in.
    if (!only || !(only->weight >= 1.0f)) return nullptr;
    bindTo(*only, pose);
    // Kept in a member so that the returned pointer outlives this call.
    sole_ = inputOf(*only);
    return &sole_;
}

}  // namespace cr::anim
