#pragma once
// A small world for the scripted events and the action kit: the physics system, key presses
// delivered at the input step of the next frame (as a device would), objects built in code, and a
// journal of messages and step activations, so tests can assert order.
#include "engine/assets/field_codecs.h"
#include "engine/core/world.h"
#include "kits/action/event_step.h"

#include <memory>
#include <string>
#include <vector>

namespace cr {
class PhysicsSystem;
}

namespace eventtest {

/// Lines written by Recorder and JournalStep, in order.
std::vector<std::string>& journal();

/// Writes "<object>:<message> active=<0|1>" for the messages "Hello" and "Arrived".
class Recorder : public cr::Behaviour {
public:
    void Hello() { note("Hello"); }
    void Arrived() { note("Arrived"); }

private:
    void note(const std::string& what);
};

/// An event step that writes "step <label>" when activated; it goes on at once when `instant`,
/// else it waits for someone to call nextEvent.
class JournalStep : public action::EventStep {
public:
    std::string label = "s";
    bool instant = true;
    int activations = 0;
    void activateStep() override;
};

class EventWorld {
public:
    EventWorld();
    ~EventWorld();
    cr::World& world() { return *world_; }
    cr::SceneObject& object(const std::string& name, const cr::Vec3& position = cr::Vec3(0));
    /// The key (or named button) goes down at the next frame's input step and up the frame after.
    void press(const std::string& key);
    void frames(int n, double dt = 1.0 / 60);
    /// Loads tests/fixtures/events/templates/<name>.
    cr::TemplateRef templ(const std::string& name);

private:
    class Keys;
    std::unique_ptr<cr::PhysicsSystem> physics_;
    std::unique_ptr<Keys> keys_;
    std::unique_ptr<cr::World> world_;
};

/// Errors logged since the last call (and clears the capture).
int takeErrors(std::vector<std::string>* lines = nullptr);

}  // namespace eventtest
