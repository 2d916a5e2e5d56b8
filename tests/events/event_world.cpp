/*
 * Sets up a world for the scripted-event tests and records what happens in it. The constructor
 * registers the component types, then clears what outlives a single world: the event state, the
 * journal and the log capture. Recorder and JournalStep append to the same journal, so messages
 * and step activations can be checked in one order. takeErrors empties the log capture, so each
 * call counts only what was logged since the last.
 */
#include "event_world.h"

#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/assets/core_types.h"
#include "engine/gui/register_gui.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "events/register_events.h"
#include "events/state/global_condition_state.h"
#include "kits/action/register_action.h"
#include "kits/touch/register_touch.h"

namespace eventtest {

using namespace cr;

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

void Recorder::note(const std::string& what) {
    // The active state is read as the message arrives, which lets a test tell whether the object
    // was activated before or after it.
    journal().push_back(object().name() + ":" + what + " active=" + (object().activeInHierarchy() ? "1" : "0"));
}

void JournalStep::activateStep() {
    ++activations;
    journal().push_back("step " + label);
    if (instant) nextEvent();
}

EventWorld::EventWorld()
    : WorldHost({.systems = test::kHostInput | test::kHostPhysics,
                 .assetRoots = {std::string(CR_TEST_FIXTURES) + "/events"}}) {
    registerCoreTypes();
    registerAudioTypes();
    registerPhysicsTypes();
    registerUiTypes();
    registerGuiTypes();
    registerTouchTypes();
    action::registerActionKitTypes();
    events::registerEventTypes();
    // Messages are sent by name, so each handler is registered under the name it answers to.
    TypeRegistry::instance().component<Recorder>("Recorder").op("Hello", &Recorder::Hello).op("Arrived", &Recorder::Arrived);
    TypeRegistry::instance().component<JournalStep>("JournalStep").base<action::EventStep>();
    events::GlobalConditionState::reset();
    journal().clear();
    // Cleared last, so anything logged during registration is not counted against the test.
    logCapture().clear();
}

// The event state is static, so it is reset here too and cannot leak into a test that builds no
// EventWorld.
EventWorld::~EventWorld() { events::GlobalConditionState::reset(); }

SceneObject& EventWorld::object(const std::string& name, const Vec3& position) {
    SceneObject& o = world().createObject(name);
    o.transform().setPosition(position);
    return o;
}

TemplateRef EventWorld::templ(const std::string& name) {
    TemplateRef t;
    t.path = "templates/" + name;
    t.doc = SceneLoader::loadTemplateDoc(std::string(CR_TEST_FIXTURES) + "/events/templates/" + name, t.path);
    return t;
}

int takeErrors(std::vector<std::string>* lines) {
    // The count and the lines are taken before the capture is cleared, since clearing drops both.
    const int n = logCapture().errorCount();
    if (lines) *lines = logCapture().lines();
    logCapture().clear();
    return n;
}

}  // namespace eventtest
