#include "engine/anim/animated_behaviour.h"

#include "engine/anim/animation_system.h"
#include "engine/core/prefetch.h"
#include "engine/core/scene_object.h"
#include "engine/core/value.h"
#include "engine/core/world.h"

namespace cr {

namespace {

Value toValue(const anim::EventArg& a) {
    return std::visit([](const auto& v) -> Value { return v; }, a);
}

}  // namespace

AnimatedBehaviour::~AnimatedBehaviour() {
    if (system_) system_->remove(*this);
}

void AnimatedBehaviour::onLiveStateChanged() {
    SceneObject& o = object();
    bool join = alive() && o.isLive() && o.activeInHierarchy() && !o.isBeingDestroyed();
    if (join && !system_) {
        if (auto* s = world().system<AnimationSystem>()) s->add(*this);
    } else if (!join && system_) {
        system_->remove(*this);
    }
}

void AnimatedBehaviour::prefetch(int round) const {
    if (round == 0) {
        // The object's size is its subclass's; the lines of a usual one, then.
        prefetchBytes(this, 12 * kCacheLineBytes);
        return;
    }
    binding_.prefetch(round);
    prefetchPlayback(round);
}

void AnimatedBehaviour::addTargets(const anim::Clip& clip) {
    for (const auto& c : clip.curves) pose_.add(c.target);
}

void AnimatedBehaviour::animate(float dt) {
    if (!prepare()) return;
    // Copied: a receiver may play another clip, which must not touch the list being sent.
    events_ = advance(dt);
    // An object keeps its transform for life; holding it spares a visit to the object each step.
    if (!root_) root_ = &transform();
    Transform& root = *root_;
    if (pose_.size() > 0) {
        if (!binding_.current(root, pose_)) binding_.bind(root, pose_);
        if (const anim::BlendInput* sole = soleInput(pose_)) {
            // One list for every component: it stays in the cache from one object to the next.
            static thread_local std::vector<anim::TargetPose> sampled;
            sampled.assign(pose_.size(), anim::TargetPose{});
            anim::sampleAt(*sole->clip, *sole->binding, sole->localTime, sampled);
            binding_.write(sampled);
        } else if (evaluate(pose_, binding_)) {
            binding_.write(pose_);
        }
    }
    afterPose();
    if (events_.empty()) return;
    Ref<Component> self(this);
    std::vector<anim::FiredEvent> events;
    events.swap(events_);
    for (const auto& e : events) {
        // A receiver may destroy or deactivate this object; sendMessage itself skips inactive ones.
        if (!self) break;
        object().sendMessage(e.operation, toValue(e.argument));
    }
}

}  // namespace cr
