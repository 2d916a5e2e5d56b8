/*
 * Ties the state machine to a scene object. The machine is built lazily from the controller asset
 * and rebuilt when a different one is set. Setters and parameter getters report a missing machine
 * or wrong name by throwing, while the state queries return empty or false. In a frame, prepare
 * must succeed before advance and evaluate, which use the machine unchecked, and afterPose then
 * applies the root motion of that advance.
 */
#include "engine/anim/animator_component.h"

#include "engine/assets/field_codecs.h"
#include "engine/anim/animation_error.h"
#include "engine/anim/root_motion_receiver.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

#include <spdlog/spdlog.h>

namespace cr {

void Animator::ensureMachine() const {
    // Compares the asset's address with the one last built from. The const_cast lets const queries
    // trigger the build.
    if (builtFrom_ != controller.get()) const_cast<Animator*>(this)->build();
}

void Animator::build() {
    // Recorded before anything can fail, so a controller that cannot be built is reported once and
    // not tried again on every call until another one is set.
    builtFrom_ = controller.get();
    machine_.reset();
    resetTargets();
    if (!builtFrom_) return;
    const AnimatorController& c = *builtFrom_;
    // The lambda refers to the asset's clip map, which is enough because create uses the resolver
    // only while it runs. A reference not in the map gives null and makes create fail.
    auto made = anim::Animator::create(c.definition, [&c](const std::string& ref) -> std::shared_ptr<const anim::Clip> {
        auto it = c.clips.find(ref);
        return it == c.clips.end() ? nullptr : it->second;
    });
    if (!made) {
        // The asset loader resolved every clip, so this is a controller built wrongly in code.
        spdlog::error("{} (Animator of '{}', controller '{}')", made.error(), name(), controller.path);
        return;
    }
    machine_.emplace(std::move(*made));
    // Targets are added for all clips of the controller, not just the one playing, so they are
    // there before a transition needs them.
    for (const auto& [ref, clip] : c.clips) addTargets(*clip);
}

anim::Animator* Animator::machine() {
    ensureMachine();
    return machine_ ? &*machine_ : nullptr;
}

const anim::Animator* Animator::machine() const {
    ensureMachine();
    return machine_ ? &*machine_ : nullptr;
}

// For calls that cannot go on without a machine. The dereference at the end relies on
// throwUnknownAnimationName not returning.
anim::Animator& Animator::require() const {
    ensureMachine();
    if (!machine_) {
        throwUnknownAnimationName(*this, controller.path.empty() ? std::string("no controller")
                                                                 : "no usable controller '" + controller.path + "'");
    }
    return const_cast<anim::Animator&>(*machine_);
}

void Animator::check(const anim::Status& s) const {
    if (!s) throwUnknownAnimationName(*this, s.error());
}

void Animator::setFloat(const std::string& n, float value) { check(require().setFloat(n, value)); }
void Animator::setBool(const std::string& n, bool value) { check(require().setBool(n, value)); }
void Animator::setTrigger(const std::string& n) { check(require().setTrigger(n)); }
void Animator::resetTrigger(const std::string& n) { check(require().resetTrigger(n)); }

float Animator::getFloat(const std::string& n) const {
    auto r = require().getFloat(n);
    if (!r) throwUnknownAnimationName(*this, r.error());
    return *r;
}

bool Animator::getBool(const std::string& n) const {
    auto r = require().getBool(n);
    if (!r) throwUnknownAnimationName(*this, r.error());
    return *r;
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
    check(require().play(state, layer, normalizedTime));
}

void Animator::crossFade(const std::string& state, float seconds, int layer) {
    check(require().crossFade(state, seconds, layer));
}

std::string Animator::currentClipName() const {
    const anim::Animator* m = machine();
    return m ? m->currentClipName(0) : std::string();
}

std::string Animator::currentStateName(int layer) const {
    const anim::Animator* m = machine();
    return m ? m->currentStateName(layer) : std::string();
}

bool Animator::inTransition(int layer) const {
    const anim::Animator* m = machine();
    return m && m->inTransition(layer);
}

bool Animator::prepare() {
    ensureMachine();
    // Reset for each frame and set again by advance. A frame that is prepared but not stepped
    // therefore does not apply the machine's last root motion a second time.
    stepped_ = false;
    if (!machine_) return false;
    machine_->setRootMotion(applyRootMotion);
    return true;
}

const std::vector<anim::FiredEvent>& Animator::advance(float dt) {
    stepped_ = true;
    // Scaling dt affects state times, fades, events and root motion alike; a speed of 0 holds them
    // all.
    return machine_->advance(dt * speed);
}

bool Animator::evaluate(anim::Pose& pose, const anim::PoseSource& current) {
    machine_->evaluate(pose, &current);
    return true;
}

void Animator::afterPose() {
    if (!stepped_ || !applyRootMotion) return;
    const anim::RootMotion& m = machine_->rootMotion();
    Transform& t = transform();
    // The clip's root moves in its parent's space along its own axes.
    Vec3 localDelta = t.localRotation() * m.deltaPosition;
    // A receiver takes over the motion completely, so the transform is not changed here.
    if (auto* receiver = receiver_.get(object())) {
        // The w of 0 keeps the parent's translation out: the delta is a direction with a length,
        // not a point.
        Vec3 worldDelta = t.parent() ? Vec3(t.parent()->localToWorld() * glm::vec4(localDelta, 0.0f)) : localDelta;
        receiver->applyRootMotion(worldDelta, m.deltaRotation);
        return;
    }
    // Exact comparisons with no motion, so a step without movement or turning leaves the transform
    // untouched.
    const bool moves = localDelta != Vec3(0.0f), turns = m.deltaRotation != Quat(1, 0, 0, 0);
    // Walking both moves and turns: one move of the subtree for the two.
    if (moves && turns) t.setLocalPose(t.localPosition() + localDelta, t.localRotation() * m.deltaRotation, t.localScale());
    else if (moves) t.setLocalPosition(t.localPosition() + localDelta);
    else if (turns) t.setLocalRotation(t.localRotation() * m.deltaRotation);
}

void Animator::describe(TypeRegistry& registry) {
    // The play operation is bound to playMessage, which takes just a state name and so plays on
    // the base layer from the start.
    registry.component<Animator>("Animator")
        .field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .op("setTrigger", &Animator::setTrigger)
        .op("resetTrigger", &Animator::resetTrigger)
        .op("play", &Animator::playMessage);
}

}  // namespace cr
