#include "engine/anim/animation_system.h"

#include "engine/anim/animated_behaviour.h"
#include "engine/core/world.h"

#include <algorithm>

namespace cr {

AnimationSystem::~AnimationSystem() {
    for (AnimatedBehaviour* c : members_) {
        if (c) c->system_ = nullptr;
    }
}

std::size_t AnimationSystem::size() const {
    auto n = std::count_if(members_.begin(), members_.end(), [](const AnimatedBehaviour* c) { return c != nullptr; });
    return static_cast<std::size_t>(n);
}

void AnimationSystem::add(AnimatedBehaviour& c) {
    if (c.system_) return;
    c.system_ = this;
    c.systemIndex_ = members_.size();
    members_.push_back(&c);
}

void AnimationSystem::remove(AnimatedBehaviour& c) {
    if (c.system_ != this) return;
    std::size_t i = c.systemIndex_;
    c.system_ = nullptr;
    if (i >= members_.size() || members_[i] != &c) return;
    if (inPass_) {
        members_[i] = nullptr;
        holes_ = true;
        return;
    }
    // Swap-remove: the order of animation between objects does not matter, only that each runs once.
    if (i + 1 != members_.size()) {
        members_[i] = members_.back();
        members_[i]->systemIndex_ = i;
    }
    members_.pop_back();
}

void AnimationSystem::adopt(World& world) {
    adopted_ = &world;
    for (AnimatedBehaviour* c : world.findComponents<AnimatedBehaviour>()) {
        if (!c->system_ && !c->object().isBeingDestroyed()) add(*c);
    }
}

void AnimationSystem::animate(World& world, float dt) {
    if (adopted_ != &world) adopt(world);
    if (!(dt > 0.0f)) return;
    inPass_ = true;
    // Components added by a receiver during the pass start next frame.
    const std::size_t n = members_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The components and what they point at lie about the heap: ask for the next few objects'
        // parts ahead, one round per object nearer, so their fetches overlap this one's work.
        for (int round = 0; round < AnimatedBehaviour::kPrefetchRounds; ++round) {
            const std::size_t ahead = i + std::size_t(AnimatedBehaviour::kPrefetchRounds - round);
            if (ahead < n && members_[ahead]) members_[ahead]->prefetch(round);
        }
        AnimatedBehaviour* c = members_[i];
        if (!c || !c->enabled()) continue;
        world.invoke(*c, "animate", [&] { c->animate(dt); });
    }
    inPass_ = false;
    if (holes_) {
        std::size_t w = 0;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (AnimatedBehaviour* c = members_[i]) {
                c->systemIndex_ = w;
                members_[w++] = c;
            }
        }
        members_.resize(w);
        holes_ = false;
    }
}

}  // namespace cr
