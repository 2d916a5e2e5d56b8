#pragma once
// What the Animation and Animator components share: membership in the world's AnimationSystem,
// the pose buffer bound to the object's children by path, and sending clip events as messages.
#include "engine/anim/clip_events.h"
#include "engine/anim/pose.h"
#include "engine/anim/pose_binding.h"
#include "engine/core/component.h"

#include <cstddef>
#include <vector>

namespace cr {

class AnimationSystem;

class AnimatedBehaviour : public Behaviour {
public:
    ~AnimatedBehaviour() override;

    /// One animation step, run by the AnimationSystem in the animation step of the frame: advances
    /// playback by `dt` seconds of scaled time, writes the sampled pose into the transforms, applies
    /// root motion, then sends the events passed as messages to this object, once per passing.
    void animate(float dt);

    /// The pose buffer: one target per path the clips animate, holding what the last blend wrote
    /// (one clip alone at full weight goes straight to the transforms and leaves it as it was).
    const anim::Pose& pose() const { return pose_; }
    /// Which transform each pose target writes (rebuilt when the children change).
    const PoseBinding& binding() const { return binding_; }
    /// In the world's AnimationSystem (live, active in the hierarchy, and the world has one).
    bool inSystem() const { return system_ != nullptr; }

    /// How many rounds of prefetch() reach what animate() reads.
    static constexpr int kPrefetchRounds = 4;
    /// Asks the memory system for what animate() will read, a few objects before it runs (see
    /// AnimationSystem::animate): round 0 the component itself, each later round what the one
    /// before brought in points at (so each must follow the one before a little later). Only a
    /// hint: it changes nothing.
    void prefetch(int round) const;

protected:
    /// Builds what playback needs from the fields when they changed; false when there is nothing to
    /// play (no clips, no controller).
    virtual bool prepare() = 0;
    /// Moves playback on by `dt` seconds; returns the events passed (valid until the next call).
    virtual const std::vector<anim::FiredEvent>& advance(float dt) = 0;
    /// Blends into `pose`; `current` gives the transforms' current local values, for a blend that
    /// falls back to them (the pose holds them only after it was asked). False when nothing is
    /// playing, so there is nothing to write.
    virtual bool evaluate(anim::Pose& pose, const anim::PoseSource& current) = 0;
    /// When one clip alone plays at full weight, what evaluate would sample into `pose`; it is then
    /// sampled straight into the transforms instead (the same values, without the pose buffer or
    /// the blend). Null (the default) has evaluate blend.
    virtual const anim::BlendInput* soleInput(const anim::Pose& pose) { return nullptr; }
    /// After the pose was written (root motion).
    virtual void afterPose() {}
    /// Rounds 1 on of prefetch() for the playback state of the subclass.
    virtual void prefetchPlayback(int round) const {}

    /// Adds the target paths of a clip to the pose buffer.
    void addTargets(const anim::Clip& clip);
    /// Empties the pose buffer (the clips changed).
    void resetTargets() { pose_ = anim::Pose(); }

    void onLiveStateChanged() override;

private:
    friend class AnimationSystem;
    AnimationSystem* system_ = nullptr;
    std::size_t systemIndex_ = 0;
    Transform* root_ = nullptr;  // the object's transform, once asked for
    anim::Pose pose_;
    PoseBinding binding_;
    std::vector<anim::FiredEvent> events_;
};

}  // namespace cr
