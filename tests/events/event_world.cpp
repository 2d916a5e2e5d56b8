#include "event_world.h"

#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/assets/core_types.h"
#include "engine/assets/field_codecs.h"
#include "engine/gui/register_gui.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics.h"
#include "engine/ui/register_ui.h"
#include "events/register_events.h"
#include "events/state/global_condition_state.h"
#include "kits/action/register_action.h"
#include "kits/touch/register_touch.h"

#include <gtest/gtest.h>

namespace eventtest {

using namespace cr;

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

void Recorder::note(const std::string& what) {
    journal().push_back(object().name() + ":" + what + " active=" + (object().activeInHierarchy() ? "1" : "0"));
}

void JournalStep::activateStep() {
    ++activations;
    journal().push_back("step " + label);
    if (instant) nextEvent();
}

class EventWorld::Keys : public System {
public:
    std::vector<std::string> next, up;
    void pollInput(World& w) override {
        Input& in = w.input();
        for (auto& k : up) { in.setKey(k, false); in.setButton(k, false); }
        up.clear();
        for (auto& k : next) {
            in.setKey(k, true);
            in.setButton(k, true);
            up.push_back(k);
        }
        next.clear();
    }
};

EventWorld::EventWorld() {
    installLog(true);
    registerCoreTypes();
    registerAudioTypes();
    registerPhysicsTypes();
    registerUiTypes();
    registerGuiTypes();
    registerTouchTypes();
    action::registerActionKitTypes();
    events::registerEventTypes();
    TypeRegistry::instance().component<Recorder>("Recorder").op("Hello", &Recorder::Hello).op("Arrived", &Recorder::Arrived);
    TypeRegistry::instance().component<JournalStep>("JournalStep").base<action::EventStep>();
    Assets::instance().setRoots({std::string(CR_TEST_FIXTURES) + "/events"});
    events::GlobalConditionState::reset();
    journal().clear();
    logCapture().clear();
    world_ = std::make_unique<World>();
    physics_ = std::make_unique<PhysicsSystem>();
    keys_ = std::make_unique<Keys>();
    world_->addSystem(keys_.get());
    world_->addSystem(physics_.get());
}

EventWorld::~EventWorld() {
    world_.reset();
    events::GlobalConditionState::reset();
}

SceneObject& EventWorld::object(const std::string& name, const Vec3& position) {
    SceneObject& o = world_->createObject(name);
    o.transform().setPosition(position);
    return o;
}

void EventWorld::press(const std::string& key) { keys_->next.push_back(key); }

void EventWorld::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) world_->tick(dt);
}

TemplateRef EventWorld::templ(const std::string& name) {
    TemplateRef t;
    t.path = "templates/" + name;
    t.doc = SceneLoader::loadTemplateDoc(std::string(CR_TEST_FIXTURES) + "/events/templates/" + name, t.path);
    return t;
}

int takeErrors(std::vector<std::string>* lines) {
    const int n = logCapture().errorCount();
    if (lines) *lines = logCapture().lines();
    logCapture().clear();
    return n;
}

}  // namespace eventtest
