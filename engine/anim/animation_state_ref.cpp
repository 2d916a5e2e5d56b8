/*
 * Forwards each use of a handle to the playback state it names. The accessors go through `get()`,
 * which looks the state up by name again, so a clip replaced under the same name is picked up
 * without a new handle. The mixing functions reduce a path or a transform to the path form the
 * state stores, and raise a scene error when they cannot.
 */
#include "engine/anim/animation_state_ref.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace cr {

AnimationStateRef::AnimationStateRef(Animation& owner, std::string name) : owner_(&owner), name_(std::move(name)) {}

anim::AnimationState& AnimationStateRef::get() const { return owner_.require()->requireState(name_); }

float AnimationStateRef::speed() const { return get().speed; }
void AnimationStateRef::setSpeed(float rate) { get().speed = rate; }
double AnimationStateRef::time() const { return get().time(); }
void AnimationStateRef::setTime(double seconds) { get().setTime(seconds); }
double AnimationStateRef::normalizedTime() const { return get().normalizedTime(); }
void AnimationStateRef::setNormalizedTime(double t) { get().setNormalizedTime(t); }
float AnimationStateRef::weight() const { return get().weight; }
// Clamped because the state's own field is unchecked: 1.5 is stored as 1 and -0.2 as 0.
void AnimationStateRef::setWeight(float w) { get().weight = w < 0 ? 0.0f : (w > 1 ? 1.0f : w); }
float AnimationStateRef::length() const { return get().length(); }
bool AnimationStateRef::enabled() const { return get().enabled; }
void AnimationStateRef::setEnabled(bool on) { get().enabled = on; }
int AnimationStateRef::layer() const { return get().layer; }
void AnimationStateRef::setLayer(int layer) { get().layer = layer; }
anim::WrapMode AnimationStateRef::wrapMode() const { return get().wrap; }
void AnimationStateRef::setWrapMode(anim::WrapMode mode) { get().wrap = mode; }

void AnimationStateRef::addMixingTransform(const std::string& path, bool recursive) {
    // Done first because it throws when the component is gone; the uses of `owner_` below rely on
    // that.
    anim::AnimationState& s = get();
    if (!anim::isValidTargetPath(path)) {
        throwUnknownAnimationName(*owner_, "a bad mixing path '" + path + "' for clip '" + name_ + "'");
    }
    s.addMixingBone(path, recursive);
}

void AnimationStateRef::addMixingTransform(const Transform& bone, bool recursive) {
    anim::AnimationState& s = get();
    const Transform& root = owner_->transform();
    std::string path;
    const Transform* t = &bone;
    // Climbs from the bone, putting each parent's name in front: "Spine", then "Body/Spine".
    // Passing the animated object itself leaves the path empty, which means that object.
    for (; t && t != &root; t = t->parent()) {
        path = path.empty() ? t->object().name() : t->object().name() + "/" + path;
    }
    // Null here means the climb passed the top of the hierarchy without meeting the animated
    // object.
    if (!t) {
        throwUnknownAnimationName(*owner_, "mixing transform '" + bone.object().path() + "' for clip '" + name_ +
                                               "', which is not under the animated object");
    }
    s.addMixingBone(std::move(path), recursive);
}

void AnimationStateRef::removeMixingTransform(const std::string& path) { get().removeMixingBone(path); }

}  // namespace cr
