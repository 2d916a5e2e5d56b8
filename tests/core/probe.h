#pragma once
// A behaviour that writes every callback it receives into a shared journal, so tests can assert the
// exact order of the frame.
#include "engine/assets/field_codecs.h"
#include "engine/core/editor_draw.h"
#include "engine/core/world.h"

#include <functional>
#include <string>
#include <vector>

namespace crtest {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    /// Lines that contain `needle`, in order.
    std::vector<std::string> with(const std::string& needle) const;
    void clear() { lines.clear(); }
};

Journal& journal();

class Probe : public cr::Behaviour {
public:
    std::string label = "p";
    int value = 0;
    float speed = 1.5f;
    cr::Ref<cr::SceneObject> other;
    std::vector<int> numbers;
    /// Another probe, and events to call (what a copied object's references are tested with).
    cr::Ref<Probe> buddy;
    cr::EventList events;
    /// Working state: never copied, never set by a file.
    int hits = 0;
    /// Hooks a test can set to act inside a callback.
    std::function<void(Probe&)> onFrameHook, onStartHook, onCreateHook;
    std::function<void(Probe&, cr::EditorDraw&)> onEditorDrawHook;

    void onCreate() override { log("onCreate"); if (onCreateHook) onCreateHook(*this); }
    void onEnable() override { log("onEnable"); }
    void onStart() override { log("onStart"); if (onStartHook) onStartHook(*this); }
    void onPhysicsStep() override { log("onPhysicsStep"); }
    void onFrame() override { log("onFrame"); if (onFrameHook) onFrameHook(*this); }
    void onLateFrame() override { log("onLateFrame"); }
    void onGuiPass() override { log("onGuiPass"); }
    void onDisable() override { log("onDisable"); }
    void onDestroy() override { log("onDestroy"); }
    void onEditorDraw(cr::EditorDraw& draw) override {
        log("onEditorDraw");
        if (onEditorDrawHook) onEditorDrawHook(*this, draw);
    }

    void Ping() { log("Ping"); }
    void SetValue(int v) { value = v; log("SetValue " + std::to_string(v)); }
    void TouchOther() { log("touch " + other->name()); }
    cr::Routine Tick();

    void log(const std::string& what) {
        journal().add(std::to_string(world().time().frameCount) + " " + label + " " + what);
    }
};

void registerProbe();

}  // namespace crtest
