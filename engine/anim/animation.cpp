/*
 * Plays clips by name through an AnimationPlayer that is filled from the component's fields on
 * first use. Calls from game code make sure it is built, check the name and then change the
 * player's state; poses are not written here. AnimatedBehaviour::animate later calls prepare,
 * advance and, unless one clip alone can be sampled directly, evaluate. The pose targets have to
 * cover the clips the player holds, so building, adding and removing clips update them as well.
 */
#include "engine/anim/animation.h"

#include "engine/assets/field_codecs.h"
#include "engine/anim/animation_error.h"

#include <spdlog/spdlog.h>

namespace cr {

// The cast lets const queries such as hasClip trigger the build when they come first.
void Animation::ensureBuilt() const {
    if (!built_) const_cast<Animation*>(this)->build();
}

void Animation::build() {
    // Nothing here clears this again, so later changes to `clips` or `clip` are not picked up.
    built_ = true;
    for (const auto& c : clips) {
        // An empty slot in the list holds nothing to play; it is not an error until asked for.
        if (c) (void)player_.addClip(c.asset);
    }
    // Added only if no state has its name: with clips Idle and Run and default Run, there are two
    // states, not three.
    if (clip && !player_.state(clip->name)) (void)player_.addClip(clip.asset);
    // Targets come from the player's states, not from `clips`, so the default clip is covered too.
    resetTargets();
    for (const auto& s : player_.states()) addTargets(s->clip());
}

anim::AnimationPlayer& Animation::player() {
    ensureBuilt();
    return player_;
}

const anim::AnimationPlayer& Animation::player() const {
    ensureBuilt();
    return player_;
}

anim::AnimationState& Animation::requireState(const std::string& name) const {
    ensureBuilt();
    auto* s = const_cast<anim::AnimationPlayer&>(player_).state(name);
    if (!s) throwUnknownAnimationName(*this, "no clip '" + name + "'");
    return *s;
}

const std::string& Animation::nameOf(const AssetRef<anim::Clip>& c) const {
    // Checked before the name is read through the reference; the path, if there is one, goes into
    // the message to help find the asset.
    if (!c) {
        std::string which = c.path.empty() ? std::string() : " '" + c.path + "'";
        throwUnknownAnimationName(*this, "an empty clip reference" + which);
    }
    return c->name;
}

bool Animation::hasClip(const std::string& name) const {
    ensureBuilt();
    return player_.state(name) != nullptr;
}

// requireState reports an unknown name, so the player's own result can be dropped.
void Animation::play(const std::string& name) {
    requireState(name);
    (void)player_.play(name);
}

void Animation::play(const AssetRef<anim::Clip>& c) { play(nameOf(c)); }

void Animation::crossFade(const std::string& name, float fadeLength) {
    requireState(name);
    (void)player_.crossFade(name, fadeLength);
}

void Animation::crossFade(const AssetRef<anim::Clip>& c, float fadeLength) { crossFade(nameOf(c), fadeLength); }

void Animation::stop() {
    ensureBuilt();
    player_.stopAll();
}

void Animation::stop(const std::string& name) {
    requireState(name);
    (void)player_.stop(name);
}

bool Animation::isPlaying() const {
    ensureBuilt();
    return player_.isPlaying();
}

// An unknown name is an error here, not false; hasClip is the query that tolerates one.
bool Animation::isPlaying(const std::string& name) const { return requireState(name).playing(); }

AnimationStateRef Animation::state(const std::string& name) {
    requireState(name);
    return AnimationStateRef(*this, name);
}

AnimationStateRef Animation::state(const AssetRef<anim::Clip>& c) { return state(nameOf(c)); }

float Animation::clipLength(const std::string& name) const { return requireState(name).length(); }

float Animation::clipLength(const AssetRef<anim::Clip>& c) const { return clipLength(nameOf(c)); }

void Animation::addClip(std::shared_ptr<const anim::Clip> c, std::string name) {
    ensureBuilt();
    if (!c) throwUnknownAnimationName(*this, "an empty clip given to addClip");
    // `c` is copied in, not moved, because its targets are still needed below. A refused clip is
    // logged and leaves the targets untouched.
    if (auto s = player_.addClip(c, std::move(name)); !s) {
        spdlog::error("{} (Animation of '{}')", s.error(), this->name());
        return;
    }
    addTargets(*c);
}

void Animation::removeClip(const std::string& name) {
    requireState(name);
    (void)player_.removeClip(name);
    // Paths can be shared between clips, so the targets are rebuilt from the remaining states
    // instead of taking out those of the removed clip.
    resetTargets();
    for (const auto& s : player_.states()) addTargets(s->clip());
}

void Animation::onCreate() { ensureBuilt(); }

void Animation::onEnable() {
    ensureBuilt();
    // Enabling again while something plays does not interrupt it.
    if (playAutomatically && clip && !player_.isPlaying()) (void)player_.play(clip->name);
}

// False makes animate return before advance, so an object without clips sends no events.
bool Animation::prepare() {
    ensureBuilt();
    return !player_.states().empty();
}

const std::vector<anim::FiredEvent>& Animation::advance(float dt) { return player_.advance(dt); }

// A state counts only if enabled with a weight above 0. When none does, the false result keeps
// animate from writing, and the transforms stay as they are.
bool Animation::evaluate(anim::Pose& pose, const anim::PoseSource& current) {
    bool any = false;
    for (const auto& s : player_.states()) {
        if (s->enabled && s->weight > 0.0f) {
            any = true;
            break;
        }
    }
    if (!any) return false;
    player_.evaluate(pose, &current);
    return true;
}

void Animation::describe(TypeRegistry& registry) {
    // The cast picks the overload that takes a name. Default arguments are not part of a member
    // pointer's type, hence the one-argument wrapper for crossFade.
    registry.component<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        // For UI events and messages: the fade is the default one.
        .op("play", static_cast<void (Animation::*)(const std::string&)>(&Animation::play))
        .op("crossFade", &Animation::crossFadeMessage)
        .op("stop", &Animation::stopMessage);
}

}  // namespace cr
