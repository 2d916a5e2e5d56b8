#pragma once
// The legacy animation component: clips played by name on the object and its children, with
// cross-fades, per-clip speed and mixing transforms. Sampling happens in the animation step of the
// frame (AnimationSystem); calls from game code take effect there.
//
// A clip name the component does not hold, or an empty clip reference, logs one error naming the
// clip and the object and ends the calling callback (see animation_error.h).
#include "engine/anim/animated_behaviour.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/animation_state_ref.h"
#include "engine/anim/clip.h"
#include "engine/assets/assets.h"

#include <memory>
#include <string>
#include <vector>

namespace cr {

class TypeRegistry;

class Animation : public AnimatedBehaviour {
public:
    static void describe(TypeRegistry& registry);

    /// Default cross-fade, seconds.
    static constexpr float kDefaultFade = anim::AnimationPlayer::kDefaultFade;

    /// The clips this object can play, addressed by their names. Read when the component is
    /// created; later clips go through addClip.
    std::vector<AssetRef<anim::Clip>> clips;
    /// The default clip; held as a state too even when `clips` does not list it.
    AssetRef<anim::Clip> clip;
    /// Plays the default clip when the component is enabled and nothing plays yet, so the first
    /// cross-fade of game code eases from a real pose.
    bool playAutomatically = true;

    /// Plays `name` at full weight at once and stops the other clips of its layer. A clip already
    /// playing carries on; otherwise it starts from its beginning.
    void play(const std::string& name);
    void play(const AssetRef<anim::Clip>& c);
    /// Fades `name` in and the others of its layer out over `fadeLength` seconds (weights move
    /// linearly and keep their sum). Calling it again while that fade runs does not restart it.
    void crossFade(const std::string& name, float fadeLength = kDefaultFade);
    void crossFade(const AssetRef<anim::Clip>& c, float fadeLength = kDefaultFade);
    /// Stops every clip.
    void stop();
    /// Stops one clip (weight 0, rewound).
    void stop(const std::string& name);
    /// Some clip is playing.
    bool isPlaying() const;
    /// That clip is playing (fading in or out counts).
    bool isPlaying(const std::string& name) const;
    /// The clip's playback state.
    AnimationStateRef state(const std::string& name);
    AnimationStateRef state(const AssetRef<anim::Clip>& c);
    /// The clip's own length in seconds.
    float clipLength(const std::string& name) const;
    float clipLength(const AssetRef<anim::Clip>& c) const;
    /// Holds a clip of that name (no error when it does not).
    bool hasClip(const std::string& name) const;

    /// Adds (or replaces) a state for `c` under `name`, the clip's name when empty.
    void addClip(std::shared_ptr<const anim::Clip> c, std::string name = {});
    void removeClip(const std::string& name);

    /// The back end, for tools and tests.
    anim::AnimationPlayer& player();
    const anim::AnimationPlayer& player() const;
    /// The back-end state of `name`; ends the callback when there is none.
    anim::AnimationState& requireState(const std::string& name) const;

    void onCreate() override;
    void onEnable() override;

protected:
    bool prepare() override;
    const std::vector<anim::FiredEvent>& advance(float dt) override;
    bool evaluate(anim::Pose& pose, const anim::PoseSource& current) override;
    void prefetchPlayback(int round) const override { player_.prefetch(round); }
    const anim::BlendInput* soleInput(const anim::Pose& pose) override { return player_.soleInput(pose); }

private:
    void crossFadeMessage(const std::string& name) { crossFade(name); }
    void stopMessage() { stop(); }
    const std::string& nameOf(const AssetRef<anim::Clip>& c) const;
    // The states are built from the fields on first use, which may be a query.
    void ensureBuilt() const;
    void build();

    anim::AnimationPlayer player_;
    bool built_ = false;
};

}  // namespace cr
