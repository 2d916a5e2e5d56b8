#pragma once
// The scripted events and the action kit in the host: the input device and physics, objects built
// in code, and a journal of messages and step activations, so tests can assert order.
#include "engine/assets/field_codecs.h"
#include "kits/action/event_step.h"
#include "tests/support/world_host.h"

#include <string>
#include <vector>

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

/// Keys go down through input().press(key): at the next frame's input step, up the frame after.
class EventWorld : public cr::test::WorldHost {
public:
    EventWorld();
    ~EventWorld();
    cr::SceneObject& object(const std::string& name, const cr::Vec3& position = cr::Vec3(0));
    /// Loads tests/fixtures/events/templates/<name>.
    cr::TemplateRef templ(const std::string& name);
};

/// Errors logged since the last call (and clears the capture).
int takeErrors(std::vector<std::string>* lines = nullptr);

}  // namespace eventtest
