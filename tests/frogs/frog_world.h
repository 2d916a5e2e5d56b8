#pragma once
// A small world for the frog tests: physics, animation, the frog types, assets from the build's
// generated frogs, scenes given as JSON text, and input set at the input step of chosen frames.
#include "engine/core/system.h"
#include "engine/core/world.h"

#include <functional>
#include <memory>
#include <string>

namespace cr {
class AnimationSystem;
class PhysicsSystem;
class Animator;
}  // namespace cr

namespace frogtest {

/// Sets input at the input step of every frame (so "went down this frame" works as it does for a
/// player): the hook sees the frame number, counting from 1.
class InputFeed final : public cr::System {
public:
    std::function<void(cr::Input&, std::uint64_t frame)> hook;
    void pollInput(cr::World& world) override;
};

class FrogWorld {
public:
    FrogWorld();
    ~FrogWorld();
    cr::World& world() { return *world_; }
    /// Loads objects given as the JSON text of a scene's "objects" array; fails the test on an error.
    void load(const std::string& objectsJson);
    cr::SceneObject& at(const std::string& path);
    template <class T> T& get(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    /// Frames of `dt` seconds (one physics step per frame by default).
    void frames(int n, double dt = 0.02);
    InputFeed& input() { return input_; }

private:
    InputFeed input_;
    std::unique_ptr<cr::PhysicsSystem> physics_;
    std::unique_ptr<cr::AnimationSystem> anim_;
    std::unique_ptr<cr::World> world_;
};

/// JSON of a static floor 40 × 1 × 40 with its top at y = 0, turned by `roll` degrees about z.
std::string floorJson(float roll = 0);
/// Whether the animator's trigger is set now.
bool triggerSet(cr::Animator& animator, const std::string& name);

}  // namespace frogtest
